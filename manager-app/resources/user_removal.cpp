#include "manager-app/resources/user_removal.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_names.h"

#include <vector>

namespace kelmo {
namespace {

// Whether a resource besides the user holds the event.
bool HeldByOthers(const TSchedulerEvent& event, const Variant& user) {
    const Variant own = event.GetResourceID();
    if (!own.IsArray())
        return false;
    for (const Variant& id : own.ArrayRef()) {
        if (!id.IsEmptyOrNull() && !VarEquals(id, user))
            return true;
    }
    return false;
}

bool GoesWithUser(const TSchedulerEvent& event, const Variant& user) {
    return event.IsSharedWithResource(user) && !HeldByOthers(event, user);
}

// The user's events sorted out before anything changes.
struct UserEvents {
    std::vector<TSchedulerEvent*> going;
    std::vector<TSchedulerEvent*> goingSeries;
    std::vector<TSchedulerEvent*> losingUser;
    std::vector<TSchedulerEvent*> followingSeries;
};

UserEvents SortOut(TSchedulerStorage& store, const Variant& user) {
    UserEvents events;
    for (int index = 0; index < store.GetEventCount(); ++index) {
        TSchedulerEvent* event = store.GetEvent(index);
        if (!event->IsSharedWithResource(user))
            continue;
        if (const TSchedulerEvent* series = event->Pattern()) {
            if (GoesWithUser(*series, user))
                continue;
            (HeldByOthers(*event, user) ? events.losingUser : events.followingSeries)
                .push_back(event);
        } else if (HeldByOthers(*event, user)) {
            events.losingUser.push_back(event);
        } else {
            (event->EventType() == etPattern ? events.goingSeries : events.going)
                .push_back(event);
        }
    }
    return events;
}

// The user's resource, found by its name; -1 when the store has none.
int ResourceOfUser(const TSchedulerStorage& store, const std::string& name) {
    const TSchedulerStorageResourceItems& items = store.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        if (sameResourceName(items.GetItem(index)->Name(), name))
            return index;
    }
    return -1;
}

Variant UserID(const TSchedulerStorage& store, int resource, const std::string& name) {
    return resource >= 0 ? store.Resources().Items().GetItem(resource)->ResourceID()
                         : Variant(name);
}

} // namespace

// The user's own single events go before the series, as a series frees its
// exceptions with it.
void RemoveUserFromEvents(TSchedulerStorage& store, const Variant& user) {
    const UserEvents events = SortOut(store, user);
    for (TSchedulerEvent* event : events.losingUser)
        event->UnshareWithResource(user);
    // An exception of the user's alone in a series that stays keeps the
    // series' shape for the others: it takes the series' resources.
    for (TSchedulerEvent* event : events.followingSeries)
        event->SetResourceID(event->Pattern()->GetResourceID());
    store.DeleteEvents(events.going);
    store.DeleteEvents(events.goingSeries);
}

int EventsGoingWithUser(TSchedulerStorage& store, const std::string& name) {
    const UserEvents events = SortOut(store, UserID(store, ResourceOfUser(store, name), name));
    return static_cast<int>(events.going.size() + events.goingSeries.size());
}

void RemoveUser(TSchedulerStorage& store, const std::string& name) {
    const int resource = ResourceOfUser(store, name);
    const Variant user = UserID(store, resource, name);
    InUpdate(store, [&] {
        RemoveUserFromEvents(store, user);
        if (resource >= 0)
            store.Resources().Items().Delete(resource);
    });
}

} // namespace kelmo
