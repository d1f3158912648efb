#pragma once
// [Backup] of the program's settings file: Auto "Yes" or "No", AutoRun the
// minutes between automatic backups, Folder of the backup files, Remove the
// age in days after which backups go. The Backup window writes it; the
// start-up and the backup commands read it.
#include <filesystem>
#include <string>

namespace kelmo {

struct BackupSettings {
    std::string autoBackup;
    std::string autoRun;
    std::string folder;
    std::string remove;
};

// The values as stored; every text empty when missing.
BackupSettings readBackupSettings(const std::filesystem::path& file);
// Auto, AutoRun, Folder and Remove, in this order, in one write of the file.
void writeBackupSettings(const std::filesystem::path& file, const BackupSettings& backup);

} // namespace kelmo
