// Distributing the transit calendar into the personal and group calendars.
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/exchange/event_copy.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

namespace kelmo {
namespace {

bool HasResourceNamed(const TSchedulerStorage& store, const std::string& name) {
    for (int index = 0; index < store.GetResourceCount(); ++index) {
        if (sameResourceName(store.GetResourceName(index), name))
            return true;
    }
    return false;
}

// Clears the view's selection before the steps; the steps replace the
// calendar, which the store tells its views once they are done, also when
// a step fails.
template <typename Steps> void Rebuild(ShownCalendar calendar, Steps&& steps) {
    calendar.view.ClearEventSelection();
    InUpdate(calendar.store, [&] {
        calendar.store.NoteCalendarReplaced();
        steps();
    });
}

} // namespace

// The personal calendar keeps its resources and takes the transit events of
// the own resource, last first.
void GroupCalendarExchange::DistributePersonal() {
    const std::string myName = host_.MyName();
    if (!HasResourceNamed(transit_.store, myName))
        return;
    const Variant own(myName);
    Rebuild(personal_, [&] {
        ReplaceEventsByCopies(
            transit_.store, personal_.store, CopyOrder::LastToFirst,
            [&](const TSchedulerEvent& event) { return event.IsSharedWithResource(own); }, &own);
    });
}

// The group calendar ends with exactly the transit calendar's resources
// (a calendar without any shows the resource "Test") and all its events.
void GroupCalendarExchange::DistributeGroup() {
    TSchedulerStorage& transit = transit_.store;
    TSchedulerStorage& group = group_.store;
    Rebuild(group_, [&] {
        InUpdate(group, [&] {
            if (transit.GetResourceCount() == 0)
                AddNamedResource(transit, "Test");
            if (group.GetResourceCount() == 0)
                AddNamedResource(group, transit.GetResourceName(0));
            for (int index = 0; index < transit.GetResourceCount(); ++index) {
                const std::string name = transit.GetResourceName(index);
                if (!HasResourceNamed(group, name))
                    AddNamedResource(group, name);
            }
        });
    });
    Rebuild(group_, [&] {
        InUpdate(group, [&] {
            TSchedulerStorageResourceItems& items = group.Resources().Items();
            for (int index = group.GetResourceCount() - 1; index >= 0; --index) {
                if (!HasResourceNamed(transit, group.GetResourceName(index)))
                    items.Delete(index);
            }
        });
    });
    Rebuild(group_, [&] {
        ReplaceEventsByCopies(transit, group, CopyOrder::FirstToLast,
                              [](const TSchedulerEvent&) { return true; });
    });
}

} // namespace kelmo
