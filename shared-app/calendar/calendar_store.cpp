/*
 * Makes stores with the programs' custom fields and adds or removes resources; emptying a store
 * goes through InUpdate, so its changes form one update.
 */
#include "shared-app/calendar/calendar_store.h"

#include "calendar-store/core/custom_fields.h"
#include "calendar-store/resources/resources.h"

namespace kelmo {

std::unique_ptr<TSchedulerStorage> MakeProgramStore() {
    auto store = std::make_unique<TSchedulerStorage>();
    DeclareProgramCustomFields(*store);
    return store;
}

TSchedulerStorageResourceItem* AddNamedResource(TSchedulerStorage& store, const std::string& name) {
    TSchedulerStorageResourceItem* item = store.Resources().Items().Add();
    item->SetResourceID(Variant(name));
    item->SetName(name);
    return item;
}

void FreeResources(TSchedulerStorage& store) {
    TSchedulerStorageResourceItems& items = store.Resources().Items();
    // Counting down, a deletion does not move the items still to be deleted.
    for (int index = items.Count() - 1; index >= 0; --index)
        items.Delete(index);
}

void ClearCalendar(TSchedulerStorage& store) {
    InUpdate(store, [&] {
        // Noted before anything is deleted, so the replacement is already on record if Clear or
        // FreeResources throws.
        store.NoteCalendarReplaced();
        store.Clear();
        FreeResources(store);
    });
}

} // namespace kelmo
