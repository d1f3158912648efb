/*
 * Loads a calendar file for one user: resources and events are first gathered apart from the
 * calendar, and ReplaceCalendar then swaps them in. Reading comes wholly before the swap, so a
 * file that fails to load has changed nothing yet.
 */
#include "shared-app/calendar/open_calendar_file.h"

#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_replace.h"
#include "shared-app/calendar/calendar_view.h"

namespace kelmo {
namespace {

// Another user's section gives no resource here: that user's events load
// but belong to no resource of the personal calendar.
void ReadIntoPersonalCalendar(const std::string& path, const std::string& myName,
                              TSchedulerStorage& store, CalendarView& view) {
    const CalendarFileReader file(path);
    std::vector<CalendarResource> resources;
    for (const std::string& section : file.ResourceSections()) {
        if (section == myName)
            resources.push_back({section, file.Value(section, "Visible")});
    }
    if (resources.empty())
        resources.push_back({myName, ""}); // the own resource: visible, not counted
    std::unique_ptr<TSchedulerStorage> events;
    if (file.HoldsEvents())
        events = file.LoadEvents(LoadFallback::WithoutIDD);
    // The page size from the file reaches the view only if enough sections read "Yes": with a
    // single one, a value of 1 is applied and 3 is not. The own resource added above counts as
    // none.
    ReplaceCalendar(store, view, resources, events.get(),
                    file.ResourcesPerPage(view.ResourcesPerPage()));
}

} // namespace

void OpenCalendarFile(const std::string& path, const std::string& myName, TSchedulerStorage& store,
                      CalendarView& view) {
    // Runs last on both the normal and the failing path, because the replacement may itself have
    // set the view to 0.
    const auto defaultPage = [&view] {
        if (view.ResourcesPerPage() == 0)
            view.SetResourcesPerPage(2);
    };
    try {
        if (!path.empty())
            ReadIntoPersonalCalendar(path, myName, store, view);
    } catch (...) {
        defaultPage();
        throw;
    }
    defaultPage();
}

} // namespace kelmo
