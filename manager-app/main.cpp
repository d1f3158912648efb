// KelmoManager: keeps and serves the group calendar.
#include "manager_form.h"
#include "program_entry.h"

int main(int argc, char** argv) {
    kelmo::ProgramSettings settings;
    settings.title = "KelmoManager";
    settings.caption = "KelmoManager v.6.3";
    settings.trayHint = "KelmoScheduler LAN (KelmoManager)";
    settings.helpFile = "HelpKelmoLANm.chm";
    settings.settingsFile = "kelmoManagerV.ini";
    settings.propertyStoreFile = "Man2barV.ini";
    settings.createMainWindow = [](const kelmo::ProgramSettings& s) {
        return std::make_unique<kelmo::ManagerForm>(s);
    };
    return kelmo::WinMain(argc, argv, settings);
}
