/*
 * Carries the backup settings between the struct and their section of the settings file as plain
 * texts, neither parsed nor checked here.
 */
#include "dialogs/backup_settings.h"

#include "platform/files/profile_file.h"

namespace kelmo {

BackupSettings readBackupSettings(const std::filesystem::path& file) {
    const ProfileFile ini(file);
    // The values fill the struct by position, so their order must match its members; as all are
    // strings, a swap would still compile.
    return {ini.readString("Backup", "Auto", ""), ini.readString("Backup", "AutoRun", ""),
            ini.readString("Backup", "Folder", ""), ini.readString("Backup", "Remove", "")};
}

void writeBackupSettings(const std::filesystem::path& file, const BackupSettings& backup) {
    ProfileFile ini(file);
    ini.beginUpdate();
    ini.writeString("Backup", "Auto", backup.autoBackup);
    ini.writeString("Backup", "AutoRun", backup.autoRun);
    ini.writeString("Backup", "Folder", backup.folder);
    ini.writeString("Backup", "Remove", backup.remove);
    ini.endUpdate();
}

} // namespace kelmo
