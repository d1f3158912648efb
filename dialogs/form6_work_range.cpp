/*
 * Shows seven day boxes and two time fields, filled from the stored settings when the form is
 * created and handed back as text on Save. Save starts disabled, and a day clicked, a time changed
 * or the Default button enables it. Changes made by the window itself must not do so, which is why
 * filling_ is raised around them. Each time that was read is remembered together with its text, so
 * that saving an unchanged time keeps its stored spelling, midnight excepted.
 */
#include "dialogs/form6_work_range.h"

#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/text/time_of_day.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kelmo {
namespace {

const std::array<const char*, 7> kDayCaptions = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
const QTime kDefaultStart(8, 0);
const QTime kDefaultFinish(17, 0);
// Midnight would read as no time at all.
constexpr const char* kMidnight = "00:00:01";

// Day 0 is Sunday, so 1 to 5 are Monday to Friday, while 0 and 6 stay unticked.
bool designedWorkDay(std::size_t day) {
    return day >= 1 && day <= 5;
}

QTimeEdit* timeField(const char* name, QWidget* parent) {
    auto* field = new QTimeEdit(parent);
    field->setObjectName(name);
    field->setDisplayFormat("H:mm");
    field->setWrapping(true);
    return field;
}

} // namespace

// The default range is put into the fields here already, because FormCreate leaves a day or time
// as it stands when the stored text for it cannot be used.
TForm6::TForm6(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form6", "Work Range", parent), context_(context) {
    auto* groupBox = new QGroupBox(this);
    groupBox->setObjectName("GroupBox1");
    CheckGroup1 = new QGroupBox(" Work Days ", groupBox);
    CheckGroup1->setObjectName("CheckGroup1");
    auto* dayList = new QVBoxLayout(CheckGroup1);
    for (std::size_t day = 0; day < days.size(); ++day) {
        days[day] = new QCheckBox(kDayCaptions[day], CheckGroup1);
        days[day]->setChecked(designedWorkDay(day));
        dayList->addWidget(days[day]);
        // clicked() comes from the user alone, by mouse or keyboard.
        connect(days[day], &QCheckBox::clicked, this,
                guardedSlot(this, &TForm6::CheckGroup1Editing));
    }
    TimeEdit1 = timeField("TimeEdit1", groupBox);
    TimeEdit1->setTime(kDefaultStart);
    TimeEdit2 = timeField("TimeEdit2", groupBox);
    TimeEdit2->setTime(kDefaultFinish);
    // Connected only after both fields have their first times: the handler reaches btnSave2, which
    // is created further down.
    for (QTimeEdit* field : {TimeEdit1, TimeEdit2})
        connect(field, &QTimeEdit::timeChanged, this, [this] {
            // Unlike clicked(), timeChanged() also comes from setTime(), so the flag has to tell
            // the two apart.
            if (!filling_)
                TimeEdit1Click();
        });
    auto* times = new QGridLayout;
    times->addWidget(new QLabel("Work Start", groupBox), 0, 0);
    times->addWidget(TimeEdit1, 0, 1);
    times->addWidget(new QLabel("Work Finish", groupBox), 1, 0);
    times->addWidget(TimeEdit2, 1, 1);
    times->setRowStretch(2, 1);
    auto* inside = new QHBoxLayout(groupBox);
    inside->addWidget(CheckGroup1);
    inside->addLayout(times);

    btnSave2 = saveButton();
    btnSave2->setEnabled(false);
    BtnCancel1 = cancelButton();
    BtnDefault = namedButton("Default", "BtnDefault");
    connect(btnSave2, &QPushButton::clicked, this, guardedSlot(this, &TForm6::btnSave2Click));
    connect(BtnDefault, &QPushButton::clicked, this, guardedSlot(this, &TForm6::BtnDefaultClick));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnSave2);
    buttons->addWidget(BtnCancel1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addLayout(buttons);
    resize(330, 216);
}

void TForm6::FormCreate() {
    filling_ = true;
    const std::optional<WorkRangeSettings> stored = context_.program.storedWorkRange();
    // An empty Sunday entry counts as nothing stored, and the defaults then replace the other days
    // and both times as well.
    if (!stored || stored->days[0].empty()) {
        showDefaultRange();
    } else {
        // Only the exact texts "Yes" and "No" change a box; with "yes" for Saturday the box stays
        // unticked, as the constructor left it.
        for (std::size_t day = 0; day < days.size(); ++day) {
            if (stored->days[day] == "Yes")
                days[day]->setChecked(true);
            else if (stored->days[day] == "No")
                days[day]->setChecked(false);
        }
        showTime(TimeEdit1, stored->workStart, readStart_);
        showTime(TimeEdit2, stored->workFinish, readFinish_);
    }
    filling_ = false;
}

// A text that is no time of day leaves the field as it was.
void TForm6::showTime(QTimeEdit* field, const std::string& text, std::optional<ReadTime>& read) {
    // For an unusable text read stays unset too, so Save later formats the time on display instead
    // of repeating that text.
    if (const std::optional<QTime> time = timeOfDayFromText(text)) {
        field->setTime(*time);
        read = ReadTime{*time, text};
    }
}

// setTime() signals a change, so callers raise filling_ first.
void TForm6::showDefaultRange() {
    for (std::size_t day = 0; day < days.size(); ++day)
        days[day]->setChecked(designedWorkDay(day));
    TimeEdit1->setTime(kDefaultStart);
    TimeEdit2->setTime(kDefaultFinish);
}

void TForm6::CheckGroup1Editing() {
    btnSave2->setEnabled(true);
}

void TForm6::TimeEdit1Click() {
    btnSave2->setEnabled(true);
}

void TForm6::BtnDefaultClick() {
    filling_ = true;
    showDefaultRange();
    filling_ = false;
    // Needed because the flag silenced the time fields and setChecked() sends no clicked(). Save
    // is enabled even if the defaults were already showing.
    btnSave2->setEnabled(true);
}

std::string TForm6::timeToStore(QTimeEdit* field, const std::optional<ReadTime>& read) const {
    const QTime time = field->time();
    // Tested before the remembered text, so a 0:00 that came from the file is also stored as
    // 00:00:01. Seconds are ignored: 0:00:45 counts as midnight.
    if (time.hour() == 0 && time.minute() == 0)
        return kMidnight;
    // The values are compared, not the edits, so a time changed and then set back still gets its
    // old text.
    if (read && read->time == time)
        return read->text;
    return timeOfDayText(time);
}

// A settings file that cannot be written is reported and the window stays open.
void TForm6::btnSave2Click() {
    WorkRangeSettings range;
    // Every day gets a text, so the Sunday entry is never empty and FormCreate can recognise the
    // range as stored.
    for (std::size_t day = 0; day < days.size(); ++day)
        range.days[day] = days[day]->isChecked() ? "Yes" : "No";
    range.workStart = timeToStore(TimeEdit1, readStart_);
    range.workFinish = timeToStore(TimeEdit2, readFinish_);
    try {
        context_.program.storeWorkRange(range);
    } catch (const std::exception& error) {
        ask().showError(QString::fromLocal8Bit(error.what()));
        return;
    }
    // The result is "rejected" after a successful store too, so it does not tell a caller that
    // something was saved.
    reject();
}

} // namespace kelmo
