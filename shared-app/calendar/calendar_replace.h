#pragma once
// Replacing a calendar by what was read from a calendar file.
#include <string>
#include <vector>

namespace kelmo {

class CalendarView;
class TSchedulerStorage;

// A resource read from its section: the section's name and its Visible value
// ("No" hides it; "Yes" counts it as a visible resource).
struct CalendarResource {
    std::string name;
    std::string visible;
};

// Inside one update bracket of the store: deletes every event and resource,
// adds the resources in order and takes the events of the scratch store (none
// when it is null). The store tells its views that the calendar was replaced
// when the bracket closes, also when a step failed. Then the resources per
// page go to the view when at least that many of the resources read Visible
// "Yes".
void ReplaceCalendar(TSchedulerStorage& store, CalendarView& view,
                     const std::vector<CalendarResource>& resources,
                     const TSchedulerStorage* events, int resourcesPerPage);

} // namespace kelmo
