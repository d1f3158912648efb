#pragma once
// [WorkRange] of the programs' settings files: the seven days from Sunday,
// each "Yes" (a work day) or "No", and the work start and finish as date-time
// text ("8:00:00", "17:00:00").
#include <array>
#include <string>

namespace kelmo {

struct WorkRangeSettings {
    std::array<std::string, 7> days;
    std::string workStart;
    std::string workFinish;
};

} // namespace kelmo
