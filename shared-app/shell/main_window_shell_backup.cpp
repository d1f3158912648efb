// The backups of the own calendar as the main window offers them: the
// automatic backup's timer, "Backup" and "Restore". Each program restores in
// its own way.
#include "shared-app/backup/backup_commands.h"
#include "shared-app/backup/backup_host.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/shell/main_window_shell.h"

namespace kelmo {

// What the backup commands reach of the main window: its windows' context,
// the edit in progress, and its restore, which each program varies.
class MainWindowShell::BackupHostAdapter : public BackupHost {
public:
    explicit BackupHostAdapter(MainWindowShell& form) : form_(form) {}

    MainWindowContext windowContext() override { return form_.windowContext(); }
    bool EventEditing() const override { return form_.edits().editing(); }
    void RestoreCalendar(const std::string& file) override { form_.restoreFromBackup(file); }
    void BackupCommandEnded() override { form_.backupCommandEnded(); }

private:
    MainWindowShell& form_;
};

void MainWindowShell::buildBackup() {
    backupHost_ = std::make_unique<BackupHostAdapter>(*this);
    backup_ = std::make_unique<BackupCommands>(*backupHost_);
    AutoBackupTimer = &backup_->AutoBackupTimer;
    connect(AutoBackupTimer, &Timer::timeout, this, &MainWindowShell::AutoBackupTimerTimer);
}

void MainWindowShell::backupOwnCalendar(const std::string& file) {
    WriteCalendarFile(file, Storage, Scheduler->ViewOptions().resourcesPerPage, true);
}

void MainWindowShell::AutoBackupTimerTimer() {
    backup_->AutoBackupTimerTimer();
}

void MainWindowShell::BarButton103Click() {
    backup_->BackupCommand();
}

void MainWindowShell::BarButton104Click() {
    backup_->RestoreCommand();
}

} // namespace kelmo
