/*
 * Moves the manager's settings between the profile file and plain structs. Reading takes texts as
 * stored, with an empty text for a missing key, and turns just the interval into a number; writing
 * leaves PathFile out.
 */
#include "manager-app/settings/manager_settings.h"

#include "platform/files/profile_file.h"
#include "shared-app/settings/settings_file.h"

namespace kelmo {

ManagerSettings ReadManagerSettings(const std::filesystem::path& file) {
    const ProfileFile ini(file);
    ManagerSettings settings;
    settings.myRWin = ini.readString("MyRWin", "Show", "");
    settings.groupRWin = ini.readString("GroupRWin", "Show", "");
    settings.pathFile = ini.readString("KelmoCalendar", "PathFile", "");
    settings.autoSaveInterval = integerFromText(ini.readString("AutoSave", "Interval", ""));
    settings.online = ini.readString("Status", "Online", "");
    return settings;
}

void WriteManagerOwnKeys(const std::filesystem::path& file, const ManagerOwnKeys& keys) {
    ProfileFile ini(file);
    ini.beginUpdate();
    ini.writeInteger("AutoSave", "Interval", keys.autoSaveInterval);
    // The toggles cross over: group reminders go to [MyRWin], own ones to [GroupRWin]. Code that
    // uses the values read must cross them the same way.
    ini.writeString("MyRWin", "Show", keys.groupRemindersShown ? "y" : "n");
    ini.writeString("GroupRWin", "Show", keys.ownRemindersShown ? "y" : "n");
    ini.writeString("Status", "Online", keys.online);
    ini.endUpdate();
}

} // namespace kelmo
