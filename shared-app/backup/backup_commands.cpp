/*
 * Writes backups of the program's own calendar at timer ticks and restores one on command.
 * applyDefaults() and apply() put the settings into the public Backup strings and the timer, and
 * the two commands refresh those strings from the settings file. A tick works from the strings
 * alone and does not read the file. Three flags keep repeated ticks from showing the same report
 * again, and settingsChanged() resets them whenever settings are applied.
 */
#include "shared-app/backup/backup_commands.h"

#include "calendar-store/core/storage.h"
#include "dialogs/form10_backup.h"
#include "dialogs/form11_restore.h"
#include "platform/app/ask_service.h"
#include "platform/files/backup_files.h"
#include "platform/text/code_page.h"
#include "shared-app/backup/backup_host.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <exception>
#include <filesystem>

namespace kelmo {
namespace {

QString inQuotes(const std::string& text) {
    return "\"" + toQString(text) + "\"";
}

} // namespace

BackupCommands::BackupCommands(BackupHost& host) : host_(host) {
}

std::string BackupCommands::programFolder() const {
    return toCodePage(host_.windowContext().program.folder());
}

std::string BackupCommands::settingsFile() const {
    const ProgramContext& program = host_.windowContext().program;
    // The file name is appended without a separator, so the program folder has to end in one.
    return toCodePage(program.folder() + program.settingsFileName());
}

void BackupCommands::reportOnce(bool& reported, const QString& text) {
    if (reported)
        return;
    // The flag is set before the box is shown, so a tick that comes while the box is open does not
    // open a second one.
    reported = true;
    ask().showError(text);
}

void BackupCommands::settingsChanged() {
    failureReported_ = false;
    folderReported_ = false;
    ageReported_ = false;
}

void BackupCommands::applyDefaults() {
    BackupAuto = "Yes";
    AutoBackupTimer.setInterval(kDefaultBackupIntervalMs);
    AutoBackupTimer.setEnabled(true);
    BackupFolder.clear();
    BackupRemove = std::string("7"); // a literal assigned here trips a false warning of GCC 12
    settingsChanged();
}

bool BackupCommands::apply(const BackupSettings& settings) {
    BackupAuto = settings.autoBackup;
    if (BackupAuto == "Yes" || BackupAuto == "No")
        AutoBackupTimer.setEnabled(BackupAuto == "Yes");
    BackupAutoRun = settings.autoRun;
    // No value means the text is unusable. It is then dropped, the default interval takes its
    // place, and the return value tells the caller.
    std::optional<int> interval = backupIntervalMs(BackupAutoRun);
    if (!interval)
        BackupAutoRun.clear();
    // A timer enabled above has started on its old interval. A different interval restarts it
    // here; an equal one leaves a running timer on its schedule, so saving unchanged settings does
    // not delay the next backup.
    AutoBackupTimer.setInterval(interval.value_or(kDefaultBackupIntervalMs));
    BackupFolder = settings.folder;
    BackupRemove = settings.remove;
    settingsChanged();
    return interval.has_value();
}

// A backup is written whether or not the calendar changed since the last one.
void BackupCommands::AutoBackupTimerTimer() {
    const MainWindowContext context = host_.windowContext();
    const QDate today = context.program.today();
    // The whole tick is skipped during an edit, so the next attempt comes one interval later.
    if (host_.EventEditing())
        return;
    // An exception from the steps below ends as a report while the timer stays enabled, so the
    // next tick tries again.
    try {
        const std::string program = programFolder();
        ensureBackupFolder(program);
        const BackupFolderChoice folder = chooseBackupFolder(BackupFolder, program);
        if (folder.ignored)
            reportOnce(folderReported_, "The backup folder " + inQuotes(BackupFolder) +
                                            " is no absolute path of a folder; backups go to " +
                                            toQString(folder.folder) + ".");
        // An empty calendar ends the tick before both the write and the removal, so a calendar
        // that has lost its events does not displace the backups that still hold them.
        if (context.calendars.ownCalendar().GetEventCount() == 0)
            return;
        // The name is made from the date alone, so later ticks of a day write to the same path
        // when the folder is unchanged.
        const std::filesystem::path file =
            std::filesystem::path(folder.folder) / backupFileName(today);
        context.calendars.backupOwnCalendar(file.string());
        failureReported_ = false;
        const BackupAge age = backupAge(BackupRemove);
        if (age.damaged)
            reportOnce(ageReported_, "The backup age " + inQuotes(BackupRemove) +
                                         " is not a number of days; no backup is removed.");
        // This is reached only after the backup was written, since a failed write throws past it.
        // An age that is neither a number of days nor damaged removes nothing and is not reported.
        if (age.days)
            removeOldBackups(folder.folder, *age.days, today, file);
    } catch (const std::exception& error) {
        reportOnce(failureReported_, toQString(error.what()));
    }
}

// A damaged value does not keep the window shut: it shows the designed value
// instead, says so, and "Save" writes a sound one.
void BackupCommands::BackupCommand() {
    const MainWindowContext context = host_.windowContext();
    const std::string program = programFolder();
    ensureBackupFolder(program);
    TForm10 window(context, context.program.mainWindow());
    window.created();
    const std::string path = settingsFile();
    QStringList ignored;
    // This is the folder shown when there is no settings file; in that case the other controls
    // also keep their designed values.
    std::string folder = program + "BACKUP";
    if (std::filesystem::exists(path)) {
        const BackupSettings settings = SettingsFile(path).backup();
        BackupAuto = settings.autoBackup;
        if (BackupAuto == "Yes" || BackupAuto == "No")
            window.CheckBox1->setChecked(BackupAuto == "Yes");
        BackupAutoRun = settings.autoRun;
        // An empty AutoRun keeps the designed value silently, while a text such as "abc" also adds
        // a line to the warning.
        if (const std::optional<int> minutes = integerFromText(BackupAutoRun))
            window.SpinEdit1->setValue(*minutes);
        else if (!BackupAutoRun.empty())
            ignored << "AutoRun " + inQuotes(BackupAutoRun) + " is not a number of minutes.";
        BackupFolder = settings.folder;
        const BackupFolderChoice choice = chooseBackupFolder(BackupFolder, program);
        if (choice.ignored)
            ignored << "Folder " + inQuotes(BackupFolder) + " is no absolute path of a folder.";
        folder = choice.folder;
        BackupRemove = settings.remove;
        const BackupAge age = backupAge(BackupRemove);
        if (age.days)
            window.SpinEdit2->setValue(*age.days);
        else if (age.damaged)
            ignored << "Remove " + inQuotes(BackupRemove) + " is not a number of days.";
    }
    window.showFolder(toQString(folder));
    if (!ignored.isEmpty())
        ask().message({"Backup",
                       "These [Backup] values are ignored and shown as designed; Save "
                       "replaces them:\n" +
                           ignored.join("\n"),
                       AskIcon::Warning});
    // The window's answer is not looked at. What the settings file holds afterwards is applied, so
    // closing without saving applies the stored values again.
    ask().runModal(window);
    // The file is looked for again because saving in the window may have created it.
    if (std::filesystem::exists(path)) {
        const BackupSettings saved = SettingsFile(path).backup();
        // An empty Auto counts as no stored backup settings: the timer and its interval stay as
        // they are.
        if (saved.autoBackup.empty())
            BackupAuto.clear();
        else
            apply(saved);
    }
    host_.BackupCommandEnded();
}

// Only a backup read whole replaces the calendar; the host leaves everything
// as it was otherwise, and its error goes to the standard error box.
void BackupCommands::RestoreCommand() {
    const MainWindowContext context = host_.windowContext();
    const std::string program = programFolder();
    TForm11 window(context, context.program.mainWindow());
    window.created();
    const std::string path = settingsFile();
    // Without a settings file, BackupFolder keeps the value it had. A folder that cannot be used
    // is replaced below without a message, unlike in BackupCommand().
    if (std::filesystem::exists(path))
        BackupFolder = SettingsFile(path).backup().folder;
    const QString folder = toQString(chooseBackupFolder(BackupFolder, program).folder);
    window.ButtonEdit2->setText(folder);
    window.RestoreDialogInitialDir = folder;
    if (ask().runModal(window) != QDialog::Accepted)
        return;
    const QString file = window.ButtonEdit1->text();
    if (file.isEmpty())
        return;
    if (!std::filesystem::exists(toCodePage(file))) {
        ask().showMessage("Error!!");
        return;
    }
    // An exception from here leaves the method, so the success message appears only after a
    // completed restore.
    host_.RestoreCalendar(toCodePage(file));
    ask().showMessage("The current calendar was restored successfully.");
}

} // namespace kelmo
