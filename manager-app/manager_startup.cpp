// The manager's creation handler, its settings save, the automatic save of
// the group calendar and its leaving the network at close.
#include "manager-app/exchange/group_calendar_publication.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/resources_table.h"
#include "manager-app/settings/manager_settings.h"
#include "platform/text/code_page.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/presence/datagrams.h"

#include <QFileInfo>

namespace kelmo {

void ManagerForm::FormCreate() {
    prepareProgramFolder();
    findNetworkName();
    readEmailSettings();
    readNetworkNameSetting();
    // Nothing is announced before the serving choice is known.
    openPresence();
    if (QFileInfo::exists(programFolder() + settings().settingsFile)) {
        readManagerSettings();
    } else {
        CurrentFile.clear();
        openCalendarAtStart({});
        showOfflinePicture();
        readSettingsFile(); // the default backup
    }
    if (Serving())
        listenBeforeServing_->setEnabled(true);
    else
        applyServingChoice();
    readLabels();
    restoreViews();
    minimizeOnStartup();
    Scheduler->RefreshView();
}

// The serving choice at start; a manager that is to serve runs it only when
// it has heard no other serving manager for one announcement period.
void ManagerForm::applyServingChoice() {
    if (Serving() && Broadcast(MyName))
        Broadcast(std::string(kManagerHere));
    ApplyServerMode();
    TimerRassylki->setEnabled(true);
}

void ManagerForm::ListenedBeforeServing() {
    listenBeforeServing_->setEnabled(false);
    applyServingChoice();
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

// The named calendar file. A manager that was given none, or whose file is
// gone, opens the group calendar it published last, so that after a crash or
// a kill it serves what the users already have instead of an empty calendar;
// that calendar is no document, CurrentFile stays empty. A file that cannot be
// read is set aside and reported, and the start goes on without it.
void ManagerForm::openCalendarAtStart(const std::string& path) {
    setDocumentName(toQString(MyName));
    if (!path.empty() && QFileInfo(toQString(path)).isFile() && openAtStart(path)) {
        CurrentFile = path;
        setDocumentName(toQString(MyName + "  " + CurrentFile));
        BarSpinEdit1->setEnabled(true);
        BarSpinEdit1Change();
        return;
    }
    if (QFileInfo(GroupCalendarPublication::kPublishedCalendar).isFile() &&
        openAtStart(GroupCalendarPublication::kPublishedCalendar))
        return;
    AddOwnResource();
}

bool ManagerForm::openAtStart(const std::string& path) {
    const std::string report = startLoadGuard().load(path, [&] { openCalendar(path); });
    if (report.empty())
        return true;
    ClearCalendar();
    reportSetAside(toQString(report));
    return false;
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
    edits().setModified(false);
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
    MainWindowShell::LeaveNetwork();
}

void ManagerForm::CloseTransferSockets() {
    exchange_->close();
}

} // namespace kelmo
