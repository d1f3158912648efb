#pragma once
// The backups of the program's own calendar: the automatic backup by the
// timer AutoBackupTimer with the [Backup] values it runs on, the "Backup"
// command with its window, and the "Restore" command with its window. Both
// programs run it on the calendar they keep; the host gives what differs.
#include "platform/widgets/timer.h"
#include "shared-app/settings/settings_file.h"

#include <QString>
#include <string>

namespace kelmo {

class BackupHost;

class BackupCommands {
public:
    explicit BackupCommands(BackupHost& host);

    // [Backup] as last read: Auto, AutoRun, Folder and Remove.
    std::string BackupAuto;
    std::string BackupAutoRun;
    std::string BackupFolder;
    std::string BackupRemove;
    // Runs AutoBackupTimerTimer every AutoRun × 60 900 ms while enabled.
    Timer AutoBackupTimer{kDefaultBackupIntervalMs, false};

    // Every 20 minutes into the program folder's BACKUP, removing backups
    // older than 7 days.
    void applyDefaults();
    // The values of a [Backup] whose Auto is not empty: "Yes" or "No" switch
    // the timer, other texts leave it. False when AutoRun is no number of
    // minutes; the timer then runs every 20 minutes.
    bool apply(const BackupSettings& settings);

    // Today's backup of the calendar, unless an edit runs or the calendar has
    // no event, then the removal of old backups. A failure is reported once
    // until a backup succeeds or the settings change.
    void AutoBackupTimerTimer();
    // "Backup": the Backup window preset from [Backup], then the values it
    // saved applied. Throws when the folder BACKUP cannot be created.
    void BackupCommand();
    // "Restore": the Restore window, then the calendar restored from the
    // chosen backup.
    void RestoreCommand();

private:
    std::string programFolder() const;
    std::string settingsFile() const;
    // A failure or an ignored setting, shown in the standard error box the
    // first time only.
    void reportOnce(bool& reported, const QString& text);
    void settingsChanged();

    BackupHost& host_;
    bool failureReported_ = false;
    bool folderReported_ = false;
    bool ageReported_ = false;
};

} // namespace kelmo
