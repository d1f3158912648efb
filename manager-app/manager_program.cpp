#include "manager-app/manager_program.h"

#include "manager-app/manager_form.h"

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
    settings.createMainWindow = [](const ProgramSettings& s) {
        return std::make_unique<ManagerForm>(s);
    };
    return settings;
}

} // namespace kelmo
