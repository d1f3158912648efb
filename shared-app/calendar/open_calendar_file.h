#pragma once
// The user program's reader of a calendar file into its personal calendar.
#include <string>

namespace kelmo {

class CalendarView;
class TSchedulerStorage;

// Replaces the events and resources of the personal calendar by the file's.
// Only the section named exactly after the user becomes a resource; without
// one the own resource is added, so the calendar ends with exactly one
// resource. The events are read with the IDD fallback. A file that cannot be
// read leaves the calendar as it was and its error goes on. With an empty
// path nothing is read. In every case a view showing 0 resources per page is
// set to 2.
void OpenCalendarFile(const std::string& path, const std::string& myName, TSchedulerStorage& store,
                      CalendarView& view);

} // namespace kelmo
