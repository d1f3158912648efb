// The manager's "Backup" and "Restore": the user program's commands on the
// group calendar, with the manager's settings saved after "Backup", and a
// restore that keeps the users' rights and publishes the restored calendar.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/rights_model.h"
#include "platform/text/code_page.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/ribbon.h"

namespace kelmo {

void ManagerForm::backupCommandEnded() {
    SaveManagerSettings();
}

// Backups carry no rights: the users the table already holds keep theirs,
// and only users new to it get "Write" and "Yes". A backup that cannot be
// read leaves the calendar, the table, the file and the automatic save.
void ManagerForm::restoreFromBackup(const std::string& file) {
    const std::vector<ResourceRow> kept = rights_->rows();
    const std::string keptFile = CurrentFile;
    CurrentFile = file;
    try {
        OpenCalendarFile();
    } catch (...) {
        CurrentFile = keptFile;
        throw;
    }
    for (const ResourceRow& row : kept) {
        const int restored = rights_->findName(row.name, true);
        if (restored < 0)
            continue;
        rights_->setValue(restored, RightsModel::kRightsColumn, row.rights);
        rights_->setValue(restored, RightsModel::kShowColumn, row.show);
    }
    ApplyTableVisibility(*rights_, Storage);
    Timer1AutoSave->setEnabled(false);
    BarSpinEdit1->setEnabled(false);
    CurrentFile.clear();
    setDocumentName(toQString(MyName + "  "));
    // "Layout editor..." needs a resource.
    layoutEditor_->setEnabled(Storage.GetResourceCount() > 0);
    edits().setModified(true);
    restartPublication();
}

} // namespace kelmo
