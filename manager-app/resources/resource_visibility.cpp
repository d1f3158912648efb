/*
 * Copies visibility between the store's resources and the Show column, one function for each
 * direction. Both walk the store and look up the row by its exact name, case included, so a name
 * that differs only in case finds no row.
 */
#include "manager-app/resources/resource_visibility.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "manager-app/resources/rights_model.h"
#include "shared-app/calendar/calendar_store.h"

namespace kelmo {

void ShowVisibilityInTable(const TSchedulerStorage& store, RightsModel& rights) {
    const TSchedulerStorageResourceItems& items = store.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        const TSchedulerStorageResourceItem* item = items.GetItem(index);
        const int row = rights.findName(item->Name(), false);
        if (row >= 0)
            rights.setValue(row, RightsModel::kShowColumn, item->Visible() ? "Yes" : "No");
    }
}

void ApplyTableVisibility(const RightsModel& rights, TSchedulerStorage& store) {
    TSchedulerStorageResourceItems& items = store.Resources().Items();
    InUpdate(store, [&] {
        for (int index = 0; index < items.Count(); ++index) {
            TSchedulerStorageResourceItem* item = items.GetItem(index);
            const int row = rights.findName(item->Name(), false);
            // Only the text "No" hides: a resource without a row, or one whose Show is empty,
            // becomes visible.
            const bool shown =
                row < 0 || rights.value(row, RightsModel::kShowColumn) != "No";
            // Set only on a difference, so applying an unchanged table touches no resource.
            if (item->Visible() != shown)
                item->SetVisible(shown);
        }
    });
}

} // namespace kelmo
