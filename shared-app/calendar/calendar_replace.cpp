/*
 * Empties the store and refills it in one InUpdate bracket, counting the "Yes" resources on the
 * way. The view is touched only after the bracket has closed, so a failing step leaves its page
 * size alone.
 */
#include "shared-app/calendar/calendar_replace.h"

#include "calendar-store/resources/resources.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/calendar_view.h"

namespace kelmo {

void ReplaceCalendar(TSchedulerStorage& store, CalendarView& view,
                     const std::vector<CalendarResource>& resources,
                     const TSchedulerStorage* events, int resourcesPerPage) {
    int visibleCount = 0;
    InUpdate(store, [&] {
        store.NoteCalendarReplaced();
        store.Clear();
        FreeResources(store);
        for (const CalendarResource& resource : resources) {
            TSchedulerStorageResourceItem* item = AddNamedResource(store, resource.name);
            if (resource.visible == "No")
                item->SetVisible(false);
            else if (resource.visible == "Yes")
                ++visibleCount;
        }
        if (events)
            store.Assign(*events);
    });
    // With 3 per page, two "Yes" resources leave the view's setting as it is and three change it;
    // 0 per page passes even with none counted.
    if (visibleCount >= resourcesPerPage)
        view.SetResourcesPerPage(resourcesPerPage);
}

} // namespace kelmo
