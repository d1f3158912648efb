// The resources table composed with the user registry, and "Layout editor...".
//
// A resource hidden in the layout editor reads "No" in the table's Show, and
// a Show picked in the table hides or shows the resource: the users, who
// follow the table, are shown what the manager's views show.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/resources_table.h"
#include "manager-app/users/user_registry.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/editors/resources_layout_editor.h"

#include <QStyle>

namespace kelmo {

// An edit in progress stays one when a row goes: its end clears EventEditing.
void ManagerForm::buildResourcesCommands() {
    layoutEditor_ = ResourcesTab->addGroup("Layout")->addLargeButton(
        "BarLargeButton27", "Layout editor...",
        style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(layoutEditor_, &QAbstractButton::clicked, this,
            guardedSlot(this, &ManagerForm::layoutEditorClick));
    tvResources->setBeforeDelete([this](int row) { users_->removeUser(row); });
    connect(tvResources, &ResourcesTable::deleted, this, guardedSlot([this] {
                layoutEditor_->setEnabled(Storage.GetResourceCount() > 0);
                restartPublication();
            }));
    connect(tvResources, &ResourcesTable::posted, this, [this](int row) {
        Application::guarded([&] { users_->rightsChosen(row); });
    });
}

void ManagerForm::layoutEditorClick() {
    if (Storage.GetResourceCount() == 0)
        return;
    if (ShowResourcesLayoutEditor(Storage, this)) {
        ShowVisibilityInTable(Storage, *rights_);
        restartPublication();
    }
    edits().setModified(true);
}

} // namespace kelmo
