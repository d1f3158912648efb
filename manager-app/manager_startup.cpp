// The manager's creation handler, its settings save, the automatic save of
// the group calendar and its leaving the network at close.
#include "manager-app/exchange/group_calendar_publication.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/serving/serving_role.h"
#include "manager-app/settings/manager_settings.h"
#include "platform/text/code_page.h"
#include "shared-app/calendar/calendar_store.h"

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
    serving_->start();
    readLabels();
    restoreViews();
    minimizeOnStartup();
    Scheduler->RefreshView();
}

void ManagerForm::readManagerSettings() {
    const ManagerSettings stored =
        ReadManagerSettings(toCodePage(programFolder() + settings().settingsFile));
    const std::pair<RibbonButton*, const std::string&> toggles[] = {
        {groupReminders_, stored.myRWin}, {ownReminders_, stored.groupRWin}};
    for (const auto& [button, value] : toggles) {
        if (value == "y" || value == "n")
            button->setChecked(value == "y");
    }
    openCalendarAtStart(stored.pathFile);
    if (stored.autoSaveInterval)
        BarSpinEdit1->setValue(*stored.autoSaveInterval);
    BarSpinEdit1->setEnabled(!CurrentFile.empty());
    if (!CurrentFile.empty())
        BarSpinEdit1Change();
    if (stored.online == "y" || stored.online == "n")
        serving_->choose(stored.online == "y");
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
    keys.groupRemindersShown = groupReminders_->isChecked();
    keys.ownRemindersShown = ownReminders_->isChecked();
    keys.online = serving_->online() ? "y" : "n";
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

void ManagerForm::reminderToggleClick() {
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
