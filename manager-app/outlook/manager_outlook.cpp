// The manager's Outlook commands: the shared ones on the group calendar,
// and its "Synchronize with Outlook" under its own button.
#include "manager-app/manager_form.h"
#include "manager-app/outlook/group_outlook_host.h"
#include "platform/app/guarded_slot.h"
#include "shared-app/outlook/outlook_commands.h"

namespace kelmo {

void ManagerForm::buildOutlookCommands() {
    useOutlookHost(std::make_unique<GroupOutlookHost>(*this));
    RibbonButton* synchronize = ribbon().button("BarLargeButton13");
    synchronize->setObjectName("BarLargeButton12");
    disconnect(synchronize, &QAbstractButton::clicked, this, nullptr);
    connect(synchronize, &QAbstractButton::clicked, this,
            guardedSlot(this, &ManagerForm::BarLargeButton12Click));
}

void ManagerForm::BarLargeButton12Click() {
    BarLargeButton13Click();
}

} // namespace kelmo
