#pragma once
// The backup files of a calendar: their names, the folder they go to and the
// removal of old ones. Paths are 8-bit text in the code page, as the settings
// file holds them, with "/" as separator.
#include <QDate>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelmo {

// The backup of a day: "KelmoCalendar_<month>-<day>-<year>.bcf", the numbers
// without leading zeros (8 September 2008 gives KelmoCalendar_9-8-2008.bcf).
std::string backupFileName(const QDate& day);
// A name that backupFileName gives for some day.
bool isBackupFileName(std::string_view name);

// The folder BACKUP of the program folder (given with its trailing
// separator), created when missing. Throws std::runtime_error
// "Cannot create <program folder>BACKUP directory.".
std::filesystem::path ensureBackupFolder(const std::string& programFolder);

// The folder of the backups for a [Backup] Folder value: the value when it
// is an absolute path without control characters (a trailing separator
// dropped, the root kept), else the program folder's BACKUP. ignored tells
// that a value was there and was not usable.
struct BackupFolderChoice {
    std::string folder;
    bool ignored = false;
};
BackupFolderChoice chooseBackupFolder(const std::string& setting, const std::string& programFolder);
// The folder without a trailing separator (the root stays "/").
std::string withoutTrailingSeparator(std::string folder);

// The age in days of [Backup] Remove above which backups go: a whole number
// from 1 up. An empty value removes nothing; any other value removes nothing
// either, and damaged tells it was no such number.
struct BackupAge {
    std::optional<int> days;
    bool damaged = false;
};
BackupAge backupAge(const std::string& remove);

// Deletes from the folder itself the regular files with backup names last
// written before today 0:00 (local time) minus the age in days, except the
// file kept. Files of other names, folders and files that cannot be deleted
// stay. Answers how many went.
int removeOldBackups(const std::filesystem::path& folder, int ageDays, const QDate& today,
                     const std::filesystem::path& kept);

} // namespace kelmo
