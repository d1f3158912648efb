// The manager's "Backup" and "Restore": the user program's commands on the
// group calendar, with the manager's settings saved after "Backup", and a
// restore that keeps the users' rights and publishes the restored calendar.
#include "manager-app/manager_form.h"
#include "manager-app/resources/resource_visibility.h"
#include "manager-app/resources/resources_table.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/backup/backup_commands.h"

namespace kelmo {

void ManagerForm::connectBackupCommands() {
    for (const auto& [name, handler] :
         {std::pair{"BarLargeButton29", &ManagerForm::BarButton105Click},
          {"BarLargeButton30", &ManagerForm::BarButton106Click}}) {
        RibbonButton* button = ribbon().button(name);
        disconnect(button, &QAbstractButton::clicked, this, nullptr);
        connect(button, &QAbstractButton::clicked, this, guardedSlot(this, handler));
    }
}

void ManagerForm::BarButton105Click() {
    backup().BackupCommand();
}

void ManagerForm::BarButton106Click() {
    backup().RestoreCommand();
}

void ManagerForm::backupCommandEnded() {
    SaveManagerSettings();
}

// Backups carry no rights: the users the table already holds keep theirs,
// and only users new to it get "Write" and "Yes". A backup that cannot be
// read leaves the calendar, the table, the file and the automatic save.
void ManagerForm::restoreFromBackup(const std::string& file) {
    const std::vector<ResourceRow> kept = tvResources->rows();
    const std::string keptFile = CurrentFile;
    CurrentFile = file;
    try {
        OpenCalendarFile();
    } catch (...) {
        CurrentFile = keptFile;
        throw;
    }
    for (const ResourceRow& row : kept) {
        const int restored = tvResources->findName(row.name, true);
        if (restored < 0)
            continue;
        tvResources->setValue(restored, ResourcesTable::kRightsColumn, row.rights);
        tvResources->setValue(restored, ResourcesTable::kShowColumn, row.show);
    }
    ApplyTableVisibility(*tvResources, Storage);
    Timer1AutoSave->setEnabled(false);
    BarSpinEdit1->setEnabled(false);
    CurrentFile.clear();
    setDocumentName(toQString(MyName + "  "));
    // "Layout editor..." needs a resource; a ribbon without it has nothing to switch.
    if (RibbonButton* layout = ribbon().button("BarLargeButton27"))
        layout->setEnabled(Storage.GetResourceCount() > 0);
    edits().setModified(true);
    restartPublication();
}

} // namespace kelmo
