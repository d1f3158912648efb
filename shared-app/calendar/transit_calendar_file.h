#pragma once
// A calendar file as the transit calendars take it: its sections, and its
// events read with the SyncIDField fallback. A received calendar is loaded so
// before it takes the place of the one received before, and the receiver
// hands on what was loaded, so that whoever takes the calendar in does not
// read the file again.
#include "shared-app/calendar/calendar_file_reader.h"

#include <memory>
#include <optional>
#include <string>

namespace kelmo {

class TSchedulerStorage;

struct TransitCalendarFile {
    // Reads the file now. Throws what loading its events throws; a missing
    // file fails with "Cannot open file <name>".
    explicit TransitCalendarFile(std::string path);
    // Takes the bytes as the content of the file at the path.
    TransitCalendarFile(std::string path, std::string bytes);
    ~TransitCalendarFile();

    const CalendarFileReader file;
    // The events in a scratch store of the programs' schema; null when the
    // file holds none. Whoever takes the calendar in may take them.
    std::unique_ptr<TSchedulerStorage> events;

private:
    struct FirstLoad;
    TransitCalendarFile(std::string path, FirstLoad loaded);
};

} // namespace kelmo
