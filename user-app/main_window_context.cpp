// What the secondary windows use of the main window: the settings file, the
// own calendar and the names a new network name must not take.
#include "calendar-store/resources/resource_items.h"
#include "calendar-store/resources/resources.h"
#include "platform/text/code_page.h"
#include "user-app/calendar/resource_names.h"
#include "user-app/main_window.h"
#include "user-app/presence/datagrams.h"
#include "user-app/settings/label_file.h"
#include "user-app/settings/settings_file.h"

#include <QLabel>
#include <QStyle>
#include <filesystem>

namespace kelmo {

QIcon TForm1::programIcon() const {
    return style()->standardIcon(QStyle::SP_ComputerIcon);
}

bool TForm1::usableAsNetworkName(const std::string& name) const {
    return networkNameProblem(name).empty();
}

void TForm1::storeNetworkName(const std::string& name) {
    SettingsFile(toCodePage(settings_.settingsFile)).writeMyName(name);
}

std::optional<WorkRangeSettings> TForm1::storedWorkRange() const {
    const SettingsFile file(toCodePage(settings_.settingsFile));
    if (!std::filesystem::exists(file.path()))
        return std::nullopt;
    return file.workRange();
}

void TForm1::storeWorkRange(const WorkRangeSettings& range) {
    SettingsFile(toCodePage(settings_.settingsFile)).writeWorkRange(range);
}

std::vector<LabelRow> TForm1::readLabelRows(const QString& file) const {
    return kelmo::readLabelRows(toCodePage(file));
}

std::vector<TSchedulerEventLabel> TForm1::writeLabelFile(const QString& file,
                                                         const std::vector<LabelRow>& rows) {
    std::vector<TSchedulerEventLabel> labels;
    for (const EventLabel& label : kelmo::writeLabelFile(toCodePage(file), rows))
        labels.push_back({label.color, toQString(label.caption)});
    return labels;
}

QString TForm1::adapterNumber() const {
    return AdapterLabel->text();
}

void TForm1::setAdapterNumber(const QString& number) {
    AdapterLabel->setText(number);
}

void TForm1::refreshOwnCalendar() {
    Scheduler->RefreshView();
}

// The own resource is the one named MyName; every other resource of the
// received group calendar belongs to another user.
bool TForm1::resourceNameTaken(const std::string& name) const {
    const TSchedulerStorageResourceItems& items = GroupStorage.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        const std::string& held = items.GetItem(index)->Name();
        if (held != MyName && sameResourceName(held, name))
            return true;
    }
    return false;
}

} // namespace kelmo
