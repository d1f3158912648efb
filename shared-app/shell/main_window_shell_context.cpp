// What the secondary windows use of the main window: the settings file, the
// label files, the adapters and the own calendar.
#include "platform/text/code_page.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/settings/label_file.h"
#include "shared-app/settings/settings_file.h"
#include "shared-app/shell/main_window_shell.h"

#include <QLabel>
#include <QStyle>
#include <filesystem>

namespace kelmo {

QIcon MainWindowShell::programIcon() const {
    return style()->standardIcon(QStyle::SP_ComputerIcon);
}

bool MainWindowShell::usableAsNetworkName(const std::string& name) const {
    // The same test that readNetworkNameSetting() applies to the stored name, so a name accepted
    // here is not set aside when it is read back.
    return networkNameProblem(name).empty();
}

void MainWindowShell::storeNetworkName(const std::string& name) {
    // Writes the file only. MyName keeps its old value until the settings are read again.
    SettingsFile(toCodePage(settings_.settingsFile)).writeMyName(name);
}

std::optional<WorkRangeSettings> MainWindowShell::storedWorkRange() const {
    const SettingsFile file(toCodePage(settings_.settingsFile));
    // No file gives no value at all, while a file without work days gives a range whose days are
    // empty; applyWorkRange() tells that case by an empty first day.
    if (!std::filesystem::exists(file.path()))
        return std::nullopt;
    return file.workRange();
}

void MainWindowShell::storeWorkRange(const WorkRangeSettings& range) {
    SettingsFile(toCodePage(settings_.settingsFile)).writeWorkRange(range);
}

std::vector<LabelRow> MainWindowShell::readLabelRows(const QString& file) const {
    // The qualification is needed: the bare name would find this member, which hides the free
    // function.
    return kelmo::readLabelRows(toCodePage(file));
}

std::vector<TSchedulerEventLabel>
MainWindowShell::writeLabelFile(const QString& file, const std::vector<LabelRow>& rows) {
    std::vector<TSchedulerEventLabel> labels;
    // The result is built from the labels that the writer returns, not from the rows passed in.
    // The label list the schedulers draw from is not touched here.
    for (const EventLabel& label : kelmo::writeLabelFile(toCodePage(file), rows))
        labels.push_back({label.color, toQString(label.caption)});
    return labels;
}

std::optional<int> MainWindowShell::labelColor(const std::string& colorText) const {
    return colorFromText(colorText);
}

QString MainWindowShell::adapterNumber() const {
    return AdapterLabel->text();
}

void MainWindowShell::setAdapterNumber(const QString& number) {
    // The label's text is where the chosen number is kept, counted from 1: "2" stands for
    // adapters.at(1). Setting it does not switch adapters; that happens when selectAdapter() reads
    // it.
    AdapterLabel->setText(number);
}

void MainWindowShell::refreshOwnCalendar() {
    Scheduler->RefreshView();
}

} // namespace kelmo
