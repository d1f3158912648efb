#pragma once
// Timed events of one column that overlap stand side by side: the day view
// and the printed daily report place them alike.
#include <vector>

namespace kelmo {

struct TimeSpan {
    double start;
    double finish;
};

struct SideBySidePlace {
    int lane;  // 0 on the left
    int lanes; // the lanes of its cluster (events chained by overlaps)
};

// spans sorted by start, the longer first on equal starts. An event shorter
// than minLength takes that much room, so that a short event is not
// overdrawn by the next one.
std::vector<SideBySidePlace> placeSideBySide(const std::vector<TimeSpan>& spans, double minLength);

} // namespace kelmo
