#include "manager-app/resources/resource_visibility.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "manager-app/resources/resources_table.h"
#include "shared-app/calendar/calendar_store.h"

namespace kelmo {

void ShowVisibilityInTable(const TSchedulerStorage& store, ResourcesTable& table) {
    const TSchedulerStorageResourceItems& items = store.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        const TSchedulerStorageResourceItem* item = items.GetItem(index);
        const int row = table.findName(item->Name(), false);
        if (row >= 0)
            table.setValue(row, ResourcesTable::kShowColumn, item->Visible() ? "Yes" : "No");
    }
}

void ApplyTableVisibility(const ResourcesTable& table, TSchedulerStorage& store) {
    TSchedulerStorageResourceItems& items = store.Resources().Items();
    InUpdate(store, [&] {
        for (int index = 0; index < items.Count(); ++index) {
            TSchedulerStorageResourceItem* item = items.GetItem(index);
            const int row = table.findName(item->Name(), false);
            const bool shown =
                row < 0 || table.value(row, ResourcesTable::kShowColumn) != "No";
            if (item->Visible() != shown)
                item->SetVisible(shown);
        }
    });
}

} // namespace kelmo
