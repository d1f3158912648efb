// The window's handlers of the resources table and "Layout editor...".
//
// Deleting a user's row takes the user out of the group calendar, once the
// manager said Yes to the question naming what goes: the events that were
// the user's alone go, shared ones stay with the other users. The own row
// cannot be deleted and always keeps "Write": the manager never takes its
// own rights away. A row is the own one when its name is the manager's as
// resource names compare, since that name finds the manager's resource and
// its section in the published calendar.
//
// A resource hidden in the layout editor reads "No" in the table's Show, and
// a Show picked in the table hides or shows the resource: the users, who
// follow the table, are shown what the manager's views show.
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/resources_table.h"
#include "manager-app/resources/user_removal.h"
#include "manager-app/resources/user_removal_question.h"
#include "platform/app/guarded_slot.h"
#include "platform/app/silent_abort.h"
#include "platform/scheduler/editors/resources_layout_editor.h"
#include "shared-app/calendar/resource_names.h"

#include <QStyle>

namespace kelmo {

void ManagerForm::buildResourcesCommands() {
    RibbonGroup* layout = ResourcesTab->addGroup("Layout");
    connect(layout->addLargeButton("BarLargeButton27", "Layout editor...",
                                   style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
            &QAbstractButton::clicked, this, guardedSlot(this, &ManagerForm::BarButton75Click));
    tvResources->setBeforeDelete(
        [this](int row) { tvResourcesDataControllerBeforeDelete(row); });
    connect(tvResources, &ResourcesTable::deleted, this,
            guardedSlot(this, &ManagerForm::tvResourcesDataControllerAfterDelete));
    connect(tvResources, &ResourcesTable::posted, this, [this](int row) {
        Application::guarded([&] { tvResourcesDataControllerAfterPost(row); });
    });
    connect(tvResources, &ResourcesTable::left, this, &ManagerForm::Grid1Exit);
}

void ManagerForm::tvResourcesDataControllerBeforeDelete(int row) {
    const std::string name = tvResources->value(row, ResourcesTable::kNameColumn);
    if (sameResourceName(name, MyName) || !ConfirmUserRemoval(Storage, name))
        throw SilentAbort();
    edits().setModified(true);
    updateGroupCalendar([&] { RemoveUser(Storage, name); });
}

// An edit in progress stays one: its end clears EventEditing.
void ManagerForm::tvResourcesDataControllerAfterDelete() {
    ribbon().button("BarLargeButton27")->setEnabled(Storage.GetResourceCount() > 0);
    restartPublication();
}

void ManagerForm::tvResourcesDataControllerAfterPost(int row) {
    if (sameResourceName(tvResources->value(row, ResourcesTable::kNameColumn), MyName))
        tvResources->setValue(row, ResourcesTable::kRightsColumn, "Write");
    ApplyTableVisibility(*tvResources, Storage);
    exchange_->calendarChanged();
    edits().setModified(true);
}

void ManagerForm::Grid1Exit() {
    tvResources->clearFocusedRow();
}

void ManagerForm::BarButton75Click() {
    if (Storage.GetResourceCount() == 0)
        return;
    if (ShowResourcesLayoutEditor(Storage, this)) {
        ShowVisibilityInTable(Storage, *tvResources);
        restartPublication();
    }
    edits().setModified(true);
}

} // namespace kelmo
