// The start-up housekeeping that the creation handlers of both programs share:
// the program folder, the program's name on the network and its adapter, the
// settings file's shared sections, the event labels and the chosen view.
#include "platform/app/application.h"
#include "platform/app/ask_service.h"
#include "platform/files/backup_files.h"
#include "platform/files/whole_file.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/text/code_page.h"
#include "shared-app/backup/backup_commands.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/settings/label_file.h"
#include "shared-app/settings/settings_file.h"
#include "shared-app/shell/main_window_shell.h"
#include "shared-app/views/view_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace kelmo {
namespace {

const char* const kNoNetworkInterface = " Sorry! Network interface not found!";

bool inProgramFolder(const QString& name) {
    return QFileInfo::exists(MainWindowShell::programFolder() + name);
}

} // namespace

QString MainWindowShell::programFolder() {
    return QDir::currentPath() + '/';
}

// The older name of the e-mail settings file is taken over; the folder of the
// backups must exist, or nothing after it can run. What a killed save or
// download left behind goes, and so does a calendar that killed a start.
void MainWindowShell::prepareProgramFolder() {
    for (const std::string& name : removeStaleTemporaries("."))
        qInfo("Removed %s, left by a save or download that did not end", name.c_str());
    if (const std::string report = startLoadGuard().setAsideAfterKilledLoad(); !report.empty())
        reportSetAside(toQString(report));
    if (inProgramFolder("zazevi.dll"))
        QDir(programFolder()).rename("zazevi.dll", "zazevi.dat");
    TrayTimerTimer();
    ensureBackupFolder(toCodePage(programFolder()));
}

// Without an adapter that is up and has an IPv4 address (loopback aside) the
// program could neither hear nor reach anyone, and would look as if no
// manager served: it says so and ends.
void MainWindowShell::findNetworkName() {
    const QString host = IPInfo1.hostName();
    if (host.isEmpty()) {
        Application::showFinalMessage(kNoNetworkInterface);
        EndProgram(0);
    }
    if (IPInfo1.adapters().isEmpty()) {
        Application::showFinalMessage(kNoNetworkInterface);
        EndProgram(2);
    }
    MyName = toCodePage(host);
    selectAdapter();
}

// A computer with one adapter always uses it, whatever number was stored. A
// stored number that names no adapter selects none: the program then neither
// hears nor announces presence until an adapter is chosen.
void MainWindowShell::selectAdapter() {
    const QList<NetworkAdapter> adapters = IPInfo1.adapters();
    if (adapters.size() == 1)
        AdapterLabel->setText("1");
    bool isNumber = false;
    const int number = AdapterLabel->text().toInt(&isNumber);
    if (!isNumber || number < 1 || number > adapters.size())
        return;
    SelectedAdapter = adapters.at(number - 1);
    MyName = toCodePage(IPInfo1.hostName());
    BarEditItem4->setValue(SelectedAdapter->address.toString());
}

// A stored name that other programs would take for a notice, or that cannot
// head the own resource's section of a calendar file, is not used.
void MainWindowShell::readNetworkNameSetting() {
    if (!inProgramFolder(settings_.settingsFile))
        return;
    const std::string stored = SettingsFile(toCodePage(settings_.settingsFile)).myName();
    if (stored.empty())
        return;
    const std::string problem = networkNameProblem(stored);
    if (problem.empty()) {
        MyName = stored;
        return;
    }
    reportSetAside("The name \"" + toQString(stored) + "\" of [MyName] in " +
                   settings_.settingsFile +
                   " cannot be used on the network: " + toQString(problem) +
                   ". The computer's name \"" + toQString(MyName) + "\" is used instead.");
}

void MainWindowShell::readSettingsFile() {
    if (!inProgramFolder(settings_.settingsFile)) {
        CurrentFile.clear();
        applyDefaultBackup();
        return;
    }
    applyWorkRange();
    applyBackupSettings();
    applyShowEventTime();
}

// Without a Sunday value the work range stays as restored.
void MainWindowShell::applyWorkRange() {
    const WorkRangeSettings range = SettingsFile(toCodePage(settings_.settingsFile)).workRange();
    if (range.days[0].empty())
        return;
    int days = 0;
    for (std::size_t day = 0; day < range.days.size(); ++day) {
        if (range.days[day] == "Yes")
            days |= 1 << day;
    }
    Scheduler->SetWorkDays(days);
    // A time of day as a fraction of the day; one that cannot be read keeps the old one.
    const auto timeOr = [this](const std::string& text, double kept) {
        if (const std::optional<QTime> time = timeOfDayFromText(text))
            return time->msecsSinceStartOfDay() / 86400000.0;
        reportSetAside("The work time \"" + toQString(text) + "\" in " + settings_.settingsFile +
                       " is not a time of day and is ignored.");
        return kept;
    };
    const SchedulerViewOptions& options = Scheduler->ViewOptions();
    const double start = timeOr(range.workStart, options.workStart);
    Scheduler->SetWorkTime(start, timeOr(range.workFinish, options.workFinish));
}

void MainWindowShell::applyBackupSettings() {
    const BackupSettings backup = SettingsFile(toCodePage(settings_.settingsFile)).backup();
    if (backup.autoBackup.empty()) {
        applyDefaultBackup();
        return;
    }
    if (!backup_->apply(backup))
        reportSetAside("The backup interval \"" + toQString(backup.autoRun) + "\" in " +
                       settings_.settingsFile +
                       " is not a number of minutes; backups run every 20 minutes.");
}

void MainWindowShell::applyDefaultBackup() {
    backup_->applyDefaults();
}

void MainWindowShell::applyShowEventTime() {
    const std::string always =
        SettingsFile(toCodePage(settings_.settingsFile)).showEventTimeAlways();
    if (always != "y" && always != "n")
        return;
    views_->buttons().alwaysShowEventTime->setChecked(always == "y");
    Scheduler->SetAlwaysShowEventTime(always == "y");
}

// Into the one label list that every scheduler control draws from; without
// the file the scheduler's own default labels stay.
void MainWindowShell::readLabels() {
    if (!inProgramFolder("labels.ini"))
        return;
    const LabelFileContent content = readLabelFile("labels.ini");
    TSchedulerEventLabels& labels = EventLabels();
    labels.Clear();
    for (const EventLabel& label : content.labels)
        labels.Add(label.color, toQString(label.caption));
    for (const std::string& problem : content.problems)
        reportSetAside(toQString(problem) + " The label is left out.");
}

void MainWindowShell::restoreViews() {
    views_->restore();
    for (TScheduler* scheduler : ViewedSchedulers()) {
        if (views_->buttons().view("BarLargeButton19")->isChecked()) {
            scheduler->SetTimeGridActive(false);
            scheduler->SelectToday();
            scheduler->SelectWorkDays();
            scheduler->SetTimeGridWorkDaysOnly(true);
        } else if (views_->buttons().view("BarLargeButton20")->isChecked()) {
            scheduler->SetTimeGridActive(false);
            scheduler->GoToDate(scheduler->SelectedDays().front(), gdmMonth);
        }
    }
}

// Without a tray a window that is never shown could not be brought back (and a
// second start only says the program is loaded): it starts on the task bar.
void MainWindowShell::minimizeOnStartup() {
    if (!minimizeOnStartupButton_->isChecked())
        return;
    Application::setShowMainForm(!TrayIcon->holdsWindow());
    setWindowState(windowState() | Qt::WindowMinimized);
}

StartLoadGuard MainWindowShell::startLoadGuard() const {
    return StartLoadGuard(QFile::encodeName(settings_.startLoadMarker).toStdString());
}

// An unattended start must not wait for someone to press OK: the program
// goes on at once, serving and announcing, while the report stands.
void MainWindowShell::reportSetAside(const QString& text) {
    qWarning("%s", qPrintable(text));
    showNote(text);
    ask().notify({Application::title(), text, AskIcon::Warning, {AskButton::Ok}});
}

} // namespace kelmo
