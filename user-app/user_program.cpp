/*
 * Fills a ProgramSettings with KelmoUser's window texts, help page and file names and returns it
 * by value, so each call yields an independent copy.
 */
#include "user-app/user_program.h"

namespace kelmo {

ProgramSettings kelmoUserSettings() {
    ProgramSettings settings;
    settings.title = "KelmoUser";
    settings.caption = "KelmoUser v.6.3";
    settings.trayHint = "KelmoScheduler LAN (KelmoUser)";
    settings.helpFile = "HelpKelmoLANu.chm";
    settings.helpPage = "user-window.html";
    settings.settingsFile = "kelmoUserV.ini";
    settings.propertyStoreFile = "Usr2barV.ini";
    settings.startLoadMarker = "kelmoUserV.loading";
    return settings;
}

} // namespace kelmo
