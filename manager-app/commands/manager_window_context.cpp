// What the secondary windows and the commands use of the manager's main window.
#include "manager-app/commands/manager_commands.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/rights_model.h"
#include "platform/app/guarded_slot.h"
#include "shared-app/calendar/resource_names.h"
#include "shared-app/shell/shell_commands_host.h"

#include <QStyle>

namespace kelmo {

// What the commands reach of the manager's window: its exchange with the
// user programs, which holds the fetch back during an edit and publishes the
// group calendar only while the manager serves.
class ManagerForm::CommandsHostAdapter : public ShellCommandsHost {
public:
    explicit CommandsHostAdapter(ManagerForm& form) : ShellCommandsHost(form), form_(form) {}

    bool online() const override { return form_.Serving(); }
    void beginPersonalEdit() override { form_.edits().beginEdit(); }
    void endPersonalEdit() override { form_.edits().endEdit(); }
    void stopUpload() override { form_.exchange().holdPublication(); }
    // The manager's commands ask for it only while serving.
    void startUpload(bool) override { form_.exchange().calendarChanged(); }

private:
    ManagerForm& form_;
};

// "Rename..." and "Events Older Than..." on the tab "Resources".
void ManagerForm::buildManagerCommands() {
    commandsHost_ = std::make_unique<CommandsHostAdapter>(*this);
    commands_ = std::make_unique<ManagerCommands>(*this, *commandsHost_);
    RibbonGroup* myResource = ResourcesTab->addGroup("My Resource");
    connect(myResource->addLargeButton("BarLargeButton28", "Rename...",
                                       style()->standardIcon(QStyle::SP_FileIcon)),
            &QAbstractButton::clicked, this, guardedSlot(this, &ManagerForm::renameClick));
    connect(myResource->addLargeButton("BarButton94", "Events Older Than...",
                                       style()->standardIcon(QStyle::SP_TrashIcon)),
            &QAbstractButton::clicked, this, guardedSlot(this, &ManagerForm::eventsOlderThanClick));
}

CommandsHost& ManagerForm::commandsHost() {
    return *commandsHost_;
}

void ManagerForm::renameClick() {
    commands_->rename();
}

void ManagerForm::eventsOlderThanClick() {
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
