// What the secondary windows and the commands use of the manager's main window.
#include "manager-app/commands/manager_commands.h"
#include "manager-app/commands/manager_commands_host.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/rights_model.h"
#include "platform/app/guarded_slot.h"
#include "shared-app/calendar/resource_names.h"

#include <QStyle>

namespace kelmo {

// "Rename..." and "Events Older Than..." on the tab "Resources".
void ManagerForm::buildManagerCommands() {
    commandsHost_ = std::make_unique<CommandsHostAdapter>(*this);
    commands_ = std::make_unique<ManagerCommands>(*this, *commandsHost_);
    RibbonGroup* myResource = ResourcesTab->addGroup("My Resource");
    connect(myResource->addLargeButton("BarLargeButton28", "Rename...",
                                       style()->standardIcon(QStyle::SP_FileIcon)),
            &QAbstractButton::clicked, this, guardedSlot(this, &ManagerForm::BarButton90Click));
    connect(myResource->addLargeButton("BarButton94", "Events Older Than...",
                                       style()->standardIcon(QStyle::SP_TrashIcon)),
            &QAbstractButton::clicked, this, guardedSlot(this, &ManagerForm::BarButton94Click));
}

CommandsHost& ManagerForm::commandsHost() {
    return *commandsHost_;
}

void ManagerForm::BarButton90Click() {
    commands_->rename();
}

void ManagerForm::BarButton94Click() {
    commands_->eventsOlderThan();
}

QIcon ManagerForm::programIcon() const {
    return style()->standardIcon(QStyle::SP_DriveNetIcon);
}

// The own row is the one named MyName, wherever it stands: a file whose
// resources were reordered does not list it first.
bool ManagerForm::resourceNameTaken(const std::string& name) const {
    for (const ResourceRow& row : rights_->rows()) {
        if (row.name != MyName && sameResourceName(row.name, name))
            return true;
    }
    return false;
}

} // namespace kelmo
