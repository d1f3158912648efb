// The backups of the own calendar as the main window offers them: the
// automatic backup's timer, "Backup" and "Restore", and the restore of the
// user program.
#include "platform/text/code_page.h"
#include "user-app/backup/backup_commands.h"
#include "user-app/calendar/calendar_file_writer.h"
#include "user-app/calendar/open_calendar_file.h"
#include "user-app/calendar/scheduler_calendar_view.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/main_window_backup_host.h"

namespace kelmo {

void TForm1::buildBackup() {
    backupHost_ = std::make_unique<BackupHostAdapter>(*this);
    backup_ = std::make_unique<BackupCommands>(*backupHost_);
    AutoBackupTimer = &backup_->AutoBackupTimer;
    connect(AutoBackupTimer, &Timer::timeout, this, &TForm1::AutoBackupTimerTimer);
}

void TForm1::backupOwnCalendar(const std::string& file) {
    WriteCalendarFile(file, Storage, Scheduler->ViewOptions().resourcesPerPage, true);
}

void TForm1::AutoBackupTimerTimer() {
    backup_->AutoBackupTimerTimer();
}

void TForm1::BarButton103Click() {
    backup_->BackupCommand();
}

void TForm1::BarButton104Click() {
    backup_->RestoreCommand();
}

// The restored calendar is tied to no file, and goes to the manager 100 ms
// later when online.
void TForm1::restoreFromBackup(const std::string& file) {
    OpenCalendarFile(file, MyName, Storage, *personalView_);
    setDocumentName(toQString(MyName));
    CurrentFile.clear();
    Modified = true;
    CalendarPeredacha->setEnabled(false);
    exchange_->personalCalendarChanged();
}

} // namespace kelmo
