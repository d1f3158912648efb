// The manager's Outlook commands: the shared ones on the group calendar, its
// "Synchronize with Outlook" under its own component name (ProgramSettings).
#include "manager-app/manager_form.h"
#include "manager-app/outlook/group_outlook_host.h"
#include "shared-app/outlook/outlook_commands.h"

namespace kelmo {

void ManagerForm::buildOutlookCommands() {
    useOutlookHost(std::make_unique<GroupOutlookHost>(*this));
}

} // namespace kelmo
