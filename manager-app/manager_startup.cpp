// The manager's creation handler, its settings save, the automatic save of
// the group calendar and its leaving the network at close.
#include "manager-app/manager_form.h"
#include "user-app/presence/datagrams.h"
#include "manager-app/settings/manager_settings.h"
#include "platform/text/code_page.h"
#include "user-app/transfer/transfer_client.h"
#include "user-app/transfer/transfer_server.h"
#include "platform/widgets/radio_group.h"

#include <QFileInfo>

namespace kelmo {

void ManagerForm::FormCreate() {
    prepareProgramFolder();
    findNetworkName();
    readNetworkNameSetting();
    // Nothing is announced before the serving choice is known.
    openPresence();
    if (QFileInfo::exists(programFolder() + settings().settingsFile)) {
        readManagerSettings();
    } else {
        CurrentFile.clear();
        setDocumentName(toQString(MyName));
        AddOwnResource();
        showOfflinePicture();
        readSettingsFile(); // the default backup
    }
    if (Serving() && Broadcast(MyName))
        Broadcast(std::string(kManagerHere));
    ApplyServerMode();
    TimerRassylki->setEnabled(true);
    CalendarPeredacha->setEnabled(false);
    if (Serving())
        CalendarPeredacha->setEnabled(true);
    readLabels();
    restoreViews();
    minimizeOnStartup();
    Scheduler->RefreshView();
}

void ManagerForm::readManagerSettings() {
    const ManagerSettings stored =
        ReadManagerSettings(toCodePage(programFolder() + settings().settingsFile));
    const std::pair<const char*, const std::string&> toggles[] = {
        {"BarButton88", stored.myRWin}, {"BarButton89", stored.groupRWin}};
    for (const auto& [button, value] : toggles) {
        if (value == "y" || value == "n")
            ribbon().button(button)->setChecked(value == "y");
    }
    openCalendarAtStart(stored.pathFile);
    if (stored.autoSaveInterval)
        BarSpinEdit1->setValue(*stored.autoSaveInterval);
    BarSpinEdit1->setEnabled(!CurrentFile.empty());
    if (!CurrentFile.empty())
        BarSpinEdit1Change();
    if (stored.online == "y" || stored.online == "n")
        RadioGroup1->setItemIndex(stored.online == "y" ? 0 : 1);
    readSettingsFile(); // work range, event times, backup, date navigator
}

void ManagerForm::openCalendarAtStart(const std::string& path) {
    if (path.empty() || !QFileInfo(toQString(path)).isFile()) {
        setDocumentName(toQString(MyName));
        AddOwnResource();
        return;
    }
    const std::string report = startLoadGuard().load(path, [&] {
        CurrentFile = path;
        OpenCalendarFile();
    });
    if (!report.empty()) {
        // The group calendar starts empty, and a save never overwrites the file.
        reportSetAside(toQString(report));
        CurrentFile.clear();
        setDocumentName(toQString(MyName));
        AddOwnResource();
        return;
    }
    setDocumentName(toQString(MyName + "  " + CurrentFile));
    BarSpinEdit1->setEnabled(true);
    BarSpinEdit1Change();
}

// The automatic save's countdown runs on: the views save after every click,
// and restarting it each time would put the automatic save off for as long as
// the manager keeps clicking.
void ManagerForm::SaveManagerSettings() {
    ManagerOwnKeys keys;
    keys.autoSaveInterval = BarSpinEdit1->value().toInt();
    keys.groupRemindersShown = ribbon().button("BarButton88")->isChecked();
    keys.ownRemindersShown = ribbon().button("BarButton89")->isChecked();
    const int choice = RadioGroup1->itemIndex();
    keys.online = choice == 0 ? "y" : choice == 1 ? "n" : "";
    WriteManagerOwnKeys(toCodePage(settings().settingsFile), keys);
}

void ManagerForm::BarSpinEdit1Change() {
    const int minutes = BarSpinEdit1->value().toInt();
    if (minutes == 0) {
        Timer1AutoSave->setEnabled(false);
        return;
    }
    Timer1AutoSave->setInterval(minutes * 60 * 1000);
    Timer1AutoSave->setEnabled(true);
}

void ManagerForm::Timer1AutoSaveTimer() {
    if (CurrentFile.empty())
        return;
    BarButton29Click();
    Modified = false;
}

void ManagerForm::BarButton88Click() {
    SaveManagerSettings();
    followReminderToggles();
}

void ManagerForm::BarButton89Click() {
    SaveManagerSettings();
    followReminderToggles();
}

void ManagerForm::LeaveNetwork() {
    SaveManagerSettings();
    TForm1::LeaveNetwork();
}

void ManagerForm::CloseTransferSockets() {
    ClientSocket2->close();
    ServerSocket1->close();
}

} // namespace kelmo
