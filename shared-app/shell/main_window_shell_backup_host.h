#pragma once
// What the backup commands reach of the main window: its windows' context,
// the edit in progress, and its restore, which each program varies.
#include "shared-app/backup/backup_host.h"
#include "shared-app/shell/main_window_shell.h"

namespace kelmo {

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

} // namespace kelmo
