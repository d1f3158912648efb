#pragma once
// What the backup commands reach of the main window: its windows' context,
// the edit in progress, and its restore, which the manager varies.
#include "user-app/backup/backup_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

namespace kelmo {

class TForm1::BackupHostAdapter : public BackupHost {
public:
    explicit BackupHostAdapter(TForm1& form) : form_(form) {}

    MainWindowContext windowContext() override { return form_.windowContext(); }
    bool EventEditing() const override { return form_.exchange().EventEditing(); }
    void RestoreCalendar(const std::string& file) override { form_.restoreFromBackup(file); }
    void BackupCommandEnded() override { form_.backupCommandEnded(); }

private:
    TForm1& form_;
};

} // namespace kelmo
