// The manager's variant of the view commands, which drive its one scheduler:
// "Date Navigator" shows and hides the resources table with the navigator,
// and every command but the track bars' changes saves the manager's own keys,
// the two start options included.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resources_table.h"
#include "shared-app/views/view_commands.h"

namespace kelmo {

void ManagerForm::buildManagerViews() {
    views().setOnSaved([this] { SaveManagerSettings(); });
    views().setOnNavigatorShown([this](bool shown) { tvResources->setVisible(shown); });
}

void ManagerForm::startOptionChanged() {
    SaveManagerSettings();
}

} // namespace kelmo
