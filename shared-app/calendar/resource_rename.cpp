/*
 * Moves a resource and its events from one name to another in a single update of the store. The
 * resource is looked up without regard to case, while events are found by the old identifier;
 * events are handled even when no resource matched.
 */
#include "shared-app/calendar/resource_rename.h"

#include "calendar-store/core/event.h"
#include "calendar-store/resources/resource_items.h"
#include "calendar-store/resources/resources.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_names.h"

namespace kelmo {

void renameResource(TSchedulerStorage& store, const std::string& oldName,
                    const std::string& newName, EventsWithoutResource withoutResource) {
    // Identifiers are text values equal to the name, as AddNamedResource sets them.
    const Variant oldID(oldName);
    const Variant newID(newName);
    InUpdate(store, [&] {
        TSchedulerStorageResourceItems& items = store.Resources().Items();
        for (int index = 0; index < items.Count(); ++index) {
            TSchedulerStorageResourceItem* item = items.GetItem(index);
            if (sameResourceName(item->Name(), oldName)) {
                item->SetResourceID(newID);
                item->SetName(newName);
                // Only the first match is renamed; a later resource whose name differs just in
                // case keeps its name.
                break;
            }
        }
        for (int index = store.GetEventCount() - 1; index >= 0; --index) {
            TSchedulerEvent* event = store.GetEvent(index);
            if (event->IsSharedWithResource(oldID)) {
                // Unsharing comes first because both names may be equal, as after a cancelled
                // rename: the reverse order would remove the share just added.
                event->UnshareWithResource(oldID);
                event->ShareWithResource(newID);
            } else if (withoutResource == EventsWithoutResource::JoinNewName &&
                       event->GetResourceID().IsEmptyOrNull()) {
                event->SetResourceID(newID);
            }
        }
    });
}

} // namespace kelmo
