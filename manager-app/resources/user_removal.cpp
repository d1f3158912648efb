#include "manager-app/resources/user_removal.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "user-app/calendar/calendar_store.h"
#include "user-app/calendar/resource_names.h"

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

} // namespace

// The events are sorted out before anything changes. The user's own single
// events go before the series, as a series frees its exceptions with it.
void RemoveUserFromEvents(TSchedulerStorage& store, const Variant& user) {
    std::vector<TSchedulerEvent*> going;
    std::vector<TSchedulerEvent*> goingSeries;
    std::vector<TSchedulerEvent*> losingUser;
    std::vector<TSchedulerEvent*> followingSeries;
    for (int index = 0; index < store.GetEventCount(); ++index) {
        TSchedulerEvent* event = store.GetEvent(index);
        if (!event->IsSharedWithResource(user))
            continue;
        if (const TSchedulerEvent* series = event->Pattern()) {
            if (GoesWithUser(*series, user))
                continue;
            (HeldByOthers(*event, user) ? losingUser : followingSeries).push_back(event);
        } else if (HeldByOthers(*event, user)) {
            losingUser.push_back(event);
        } else {
            (event->EventType() == etPattern ? goingSeries : going).push_back(event);
        }
    }
    for (TSchedulerEvent* event : losingUser)
        event->UnshareWithResource(user);
    // An exception of the user's alone in a series that stays keeps the
    // series' shape for the others: it takes the series' resources.
    for (TSchedulerEvent* event : followingSeries)
        event->SetResourceID(event->Pattern()->GetResourceID());
    store.DeleteEvents(going);
    store.DeleteEvents(goingSeries);
}

void RemoveUser(TSchedulerStorage& store, const std::string& name) {
    TSchedulerStorageResourceItems& items = store.Resources().Items();
    int resource = -1;
    for (int index = 0; index < items.Count() && resource < 0; ++index) {
        if (sameResourceName(items.GetItem(index)->Name(), name))
            resource = index;
    }
    const Variant user = resource >= 0 ? items.GetItem(resource)->ResourceID() : Variant(name);
    InUpdate(store, [&] {
        RemoveUserFromEvents(store, user);
        if (resource >= 0)
            items.Delete(resource);
    });
}

} // namespace kelmo
