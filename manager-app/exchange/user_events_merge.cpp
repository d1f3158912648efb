#include "manager-app/exchange/user_events_merge.h"

#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/exchange/event_copy.h"

#include <vector>

namespace kelmo {

// Deleting a series deletes its exceptions at once, wherever they stand in
// the calendar: the events are gathered first, and the single events and
// exceptions go before the series, so no gathered event is freed by another.
void DeleteEventsSharedWith(TSchedulerStorage& store, const Variant& resource) {
    std::vector<TSchedulerEvent*> single;
    std::vector<TSchedulerEvent*> series;
    for (int index = 0; index < store.GetEventCount(); ++index) {
        TSchedulerEvent* event = store.GetEvent(index);
        if (event->IsSharedWithResource(resource))
            (event->EventType() == etPattern ? series : single).push_back(event);
    }
    for (TSchedulerEvent* event : single)
        event->Delete();
    for (TSchedulerEvent* event : series)
        event->Delete();
}

void ReplaceUserEvents(TSchedulerStorage& group, const TSchedulerStorage& fetched,
                       const std::string& user) {
    const Variant resource(user);
    InUpdate(group, [&] {
        DeleteEventsSharedWith(group, resource);
        AddEventsByCopies(
            fetched, group, CopyOrder::LastToFirst,
            [&](const TSchedulerEvent& event) { return event.IsSharedWithResource(resource); },
            &resource);
    });
}

} // namespace kelmo
