/*
 * Fills the settings that the shared shell reads with the manager's own names and files; fields
 * not assigned here keep their ProgramSettings defaults, and ManagerForm looks for settingsFile in
 * the program folder.
 */
#include "manager-app/manager_program.h"

namespace kelmo {

ProgramSettings kelmoManagerSettings() {
    ProgramSettings settings;
    settings.title = "KelmoManager";
    settings.caption = "KelmoManager v.6.3";
    settings.trayHint = "KelmoScheduler LAN (KelmoManager)";
    settings.helpFile = "HelpKelmoLANm.chm";
    settings.helpPage = "manager-window.html";
    settings.settingsFile = "kelmoManagerV.ini";
    settings.propertyStoreFile = "Man2barV.ini";
    settings.startLoadMarker = "kelmoManagerV.loading";
    settings.ribbon.reminderWindowToggle = false;
    settings.ribbon.synchronizeName = "BarLargeButton12";
    return settings;
}

} // namespace kelmo
