/*
 * Runs the dialog in which the user edits how an event repeats, and turns the choice into a
 * pattern string. The constructor builds four pages, one for each kind of recurrence, and the
 * range box below them; Init then decodes the caller's pattern into data_ and LoadControls shows
 * it. On OK, accept calls Save, which has ReadControls write the controls back into data_, checks
 * the result against the event and lets the dialog close only when it is accepted. Value encodes
 * data_ again. Init must run before Save, because event_, series_ and data_ get their contents
 * there.
 */
#include "platform/scheduler/editors/recurrence_editor_form.h"

#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/editors/recurrence_status.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

namespace kelmo {

namespace {
// The order matters: the stored week number is the item's index plus 1, so "first" is 1 and "last"
// is 5. A reordered or extended list would change the meaning of stored patterns.
QStringList weekNames() {
    return {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
            QStringLiteral("fourth"), QStringLiteral("last")};
}
// Day kinds of "The first Monday"; item data is the day type.
void fillDayTypes(QComboBox* box) {
    // The day type travels as item data, so the loading code looks it up with findData and doesn't
    // depend on the order of the items.
    box->addItem(QStringLiteral("day"), int(dtEveryDay));
    box->addItem(QStringLiteral("weekday"), int(dtWeekDay));
    box->addItem(QStringLiteral("weekend day"), int(dtWeekEndDay));
    // Days count from Sunday as 0, while QLocale counts Monday as 1 to Sunday as 7, hence the swap
    // for 0. The sum relies on the seven day types following dtSunday without a gap: d = 2 is
    // Tuesday in both.
    for (int d = 0; d < 7; ++d)
        box->addItem(QLocale().dayName(d == 0 ? 7 : d), int(dtSunday) + d);
}
// Months go in from January on, and readers use the index plus 1 as the month, not the item data.
// Any extra item at the top would shift every month.
void fillMonths(QComboBox* box) {
    for (int m = 1; m <= 12; ++m)
        box->addItem(QLocale().monthName(m), m);
}
// The box has no parent yet; the layout it is added to gives it one. Its range also limits
// setValue, so a loaded number beyond the maximum shows as the maximum.
QSpinBox* spin(int min, int max) {
    auto* box = new QSpinBox;
    box->setRange(min, max);
    return box;
}
// Puts the widgets side by side in a container of their own, which becomes their parent. The
// stretch at the end keeps them together at the left when the dialog grows.
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets)
        l->addWidget(x);
    l->addStretch();
    return w;
}
QLabel* text(const QString& s) {
    return new QLabel(s);
}
} // namespace

TSchedulerRecurrenceEventEditorForm::TSchedulerRecurrenceEventEditorForm(QWidget* parent)
    : DialogForm(QStringLiteral("RecurrenceEventEditorForm"), QStringLiteral("Event Recurrence"),
                 parent) {
    auto* layout = new QVBoxLayout(this);

    pattern_ = new QGroupBox(QStringLiteral("Recurrence pattern"));
    auto* patternLayout = new QHBoxLayout(pattern_);
    auto* kinds = new QVBoxLayout;
    rbDaily = new QRadioButton(QStringLiteral("&Daily"));
    rbWeekly = new QRadioButton(QStringLiteral("&Weekly"));
    rbMonthly = new QRadioButton(QStringLiteral("&Monthly"));
    rbYearly = new QRadioButton(QStringLiteral("&Yearly"));
    for (QRadioButton* b : {rbDaily, rbWeekly, rbMonthly, rbYearly})
        kinds->addWidget(b);
    kinds->addStretch();
    patternLayout->addLayout(kinds);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    patternLayout->addWidget(line);
    pages_ = new QStackedWidget;
    // The pages must be added in the order of the radio buttons in the loop below, which pairs the
    // two by index.
    pages_->addWidget(DailyPage());
    pages_->addWidget(WeeklyPage());
    pages_->addWidget(MonthlyPage());
    pages_->addWidget(YearlyPage());
    patternLayout->addWidget(pages_, 1);
    layout->addWidget(pattern_);
    int page = 0;
    for (QRadioButton* b : {rbDaily, rbWeekly, rbMonthly, rbYearly}) {
        // The signal also comes from the button that is being switched off, so only the one going
        // on selects a page. The lambda copies page, since the counter moves on after each
        // connection.
        connect(b, &QRadioButton::toggled, this, [this, page](bool on) {
            if (on)
                pages_->setCurrentIndex(page);
        });
        ++page;
    }

    range_ = new QGroupBox(QStringLiteral("Range of recurrence"));
    auto* rangeLayout = new QVBoxLayout(range_);
    rbNoEnd = new QRadioButton(QStringLiteral("No end date"));
    rbEndAfter = new QRadioButton(QStringLiteral("End after:"));
    seOccurrences = spin(1, 999);
    rbEndBy = new QRadioButton(QStringLiteral("End by:"));
    deEndBy = new QDateEdit;
    deEndBy->setCalendarPopup(true);
    rangeLayout->addWidget(rbNoEnd);
    rangeLayout->addWidget(row({rbEndAfter, seOccurrences, text(QStringLiteral("occurrences"))}));
    rangeLayout->addWidget(row({rbEndBy, deEndBy}));
    layout->addWidget(range_);

    btnOk = new QPushButton(QStringLiteral("OK"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"));
    btnRemove = new QPushButton(QStringLiteral("&Remove Recurrence"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnRemove);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerRecurrenceEventEditorForm::accept));
    connect(btnCancel, &QPushButton::clicked, this,
            guardedSlot(this, &TSchedulerRecurrenceEventEditorForm::reject));
    // Removing calls QDialog::accept directly and so bypasses Save: the controls need not hold a
    // valid pattern when the series is to go. The dialog result is the same as for OK; remove_
    // tells the two apart.
    connect(btnRemove, &QPushButton::clicked, this, guardedSlot([this] {
                remove_ = true;
                QDialog::accept();
            }));
}

QWidget* TSchedulerRecurrenceEventEditorForm::DailyPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    rbDailyEvery = new QRadioButton(QStringLiteral("Every"));
    seDailyDays = spin(1, 999);
    rbDailyWeekday = new QRadioButton(QStringLiteral("Every weekday"));
    l->addWidget(row({rbDailyEvery, seDailyDays, text(QStringLiteral("day(s)"))}));
    l->addWidget(rbDailyWeekday);
    l->addStretch();
    return page;
}

QWidget* TSchedulerRecurrenceEventEditorForm::WeeklyPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    seWeeks = spin(1, 99);
    l->addWidget(
        row({text(QStringLiteral("Recur every")), seWeeks, text(QStringLiteral("week(s) on:"))}));
    auto* grid = new QGridLayout;
    // The array index is the weekday with Sunday as 0, which is also the day's bit in OccurDays.
    // Only the placing in the grid starts with Monday: i = 0 takes box 1 and i = 6 takes box 0,
    // with four boxes in the first row and three in the second.
    for (int d = 0; d < 7; ++d)
        cbWeekDays[d] = new QCheckBox(QLocale().dayName(d == 0 ? 7 : d));
    // In the order of the week, Monday first.
    for (int i = 0; i < 7; ++i)
        grid->addWidget(cbWeekDays[(i + 1) % 7], i / 4, i % 4);
    l->addLayout(grid);
    l->addStretch();
    return page;
}

QWidget* TSchedulerRecurrenceEventEditorForm::MonthlyPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    rbMonthlyDay = new QRadioButton(QStringLiteral("Day"));
    seMonthDay = spin(1, 31);
    seMonthPeriod = spin(1, 99);
    rbMonthlyThe = new QRadioButton(QStringLiteral("The"));
    cbMonthWeek = new QComboBox;
    cbMonthWeek->addItems(weekNames());
    cbMonthDayType = new QComboBox;
    fillDayTypes(cbMonthDayType);
    seMonthPeriod2 = spin(1, 99);
    l->addWidget(row({rbMonthlyDay, seMonthDay, text(QStringLiteral("of every")), seMonthPeriod,
                      text(QStringLiteral("month(s)"))}));
    l->addWidget(row({rbMonthlyThe, cbMonthWeek, cbMonthDayType, text(QStringLiteral("of every")),
                      seMonthPeriod2, text(QStringLiteral("month(s)"))}));
    l->addStretch();
    return page;
}

QWidget* TSchedulerRecurrenceEventEditorForm::YearlyPage() {
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    seYears = spin(1, 99);
    rbYearlyOn = new QRadioButton(QStringLiteral("Every"));
    cbYearMonth = new QComboBox;
    fillMonths(cbYearMonth);
    seYearDay = spin(1, 31);
    rbYearlyThe = new QRadioButton(QStringLiteral("The"));
    cbYearWeek = new QComboBox;
    cbYearWeek->addItems(weekNames());
    cbYearDayType = new QComboBox;
    fillDayTypes(cbYearDayType);
    cbYearMonth2 = new QComboBox;
    fillMonths(cbYearMonth2);
    l->addWidget(
        row({text(QStringLiteral("Recur every")), seYears, text(QStringLiteral("year(s)"))}));
    l->addWidget(row({rbYearlyOn, cbYearMonth, seYearDay}));
    l->addWidget(
        row({rbYearlyThe, cbYearWeek, cbYearDayType, text(QStringLiteral("of")), cbYearMonth2}));
    l->addStretch();
    return page;
}

// Keeps a pointer to the event, which must outlive the editing since Save uses it, but a copy of
// the series, so edits don't reach the caller's own.
void TSchedulerRecurrenceEventEditorForm::Init(TSchedulerEvent& event, const PendingSeries& series,
                                               bool readOnly) {
    event_ = &event;
    series_ = series;
    const double start = series.start;
    // Only a string of exactly the record's size is decoded. An empty one, or one of another
    // length, starts a new pattern.
    if (series.pattern.size() == kRecurrenceInfoDataSize) {
        data_ = StringToRecurrenceInfoData(series.pattern);
    } else {
        // A new pattern: weekly on the event's weekday, without end.
        data_ = DefaultRecurrenceInfoData();
        data_.Count = -1;
        data_.DayNumber = 1;
        data_.DayType = dtDay;
        data_.Finish = -1.0;
        // One bit for each weekday, Sunday lowest: an event on a Tuesday (2) gives 1 << 2 = 4.
        data_.OccurDays = static_cast<std::uint8_t>(1u << dayOfWeek(dayOf(start)));
        data_.Periodicity = 1;
        data_.Recurrence = reWeekly;
        data_.YearPeriodicity = 1;
    }
    LoadControls();
    // Cancel isn't in the list, so a read-only dialog can still be closed with it.
    for (QWidget* w :
         {pattern_, range_, static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnRemove)})
        w->setEnabled(!readOnly);
}

// Works in two passes: defaults from the start date for all pages, then the stored pattern over
// the page of its own kind. A user who switches to another kind thus finds values that suit the
// event.
void TSchedulerRecurrenceEventEditorForm::LoadControls() {
    const QDate startDate = toQDate(dayOf(series_.start));
    const int weekday = dayOfWeek(dayOf(series_.start));
    // Every page starts from the event's own date, the stored kind overrides its page.
    seDailyDays->setValue(1);
    rbDailyEvery->setChecked(true);
    seWeeks->setValue(1);
    for (int d = 0; d < 7; ++d)
        cbWeekDays[d]->setChecked(d == weekday);
    rbMonthlyDay->setChecked(true);
    seMonthDay->setValue(startDate.day());
    seMonthPeriod->setValue(1);
    seMonthPeriod2->setValue(1);
    // Which seventh of the month the day falls in: the 14th gives 13 / 7 = 1, "second"; the 28th
    // gives 3, "fourth"; the 29th to 31st give 4, "last".
    cbMonthWeek->setCurrentIndex(std::min(4, (startDate.day() - 1) / 7));
    cbMonthDayType->setCurrentIndex(cbMonthDayType->findData(int(dtSunday) + weekday));
    seYears->setValue(1);
    rbYearlyOn->setChecked(true);
    cbYearMonth->setCurrentIndex(startDate.month() - 1);
    cbYearMonth2->setCurrentIndex(startDate.month() - 1);
    seYearDay->setValue(startDate.day());
    cbYearWeek->setCurrentIndex(cbMonthWeek->currentIndex());
    cbYearDayType->setCurrentIndex(cbMonthDayType->currentIndex());

    const auto& d = data_;
    // The pattern record is packed: std::max and std::clamp would bind a
    // reference to a misaligned int, so its ints are read by value first.
    const int periodicity = d.Periodicity;
    const int dayNumber = d.DayNumber;
    const int yearPeriodicity = d.YearPeriodicity;
    // Turns a stored week number into a list index and forces it into the list: 1 becomes 0, 5
    // becomes 4, and a 0 or a 9 ends up at "first" or "last".
    auto position = [](int n) { return std::clamp(n, 1, 5) - 1; };
    switch (d.Recurrence) {
    case reDaily:
        rbDaily->setChecked(true);
        if (d.DayType == dtWeekDay) {
            rbDailyWeekday->setChecked(true);
        } else {
            rbDailyEvery->setChecked(true);
            seDailyDays->setValue(std::max(1, periodicity));
        }
        break;
    case reWeekly:
        rbWeekly->setChecked(true);
        seWeeks->setValue(std::max(1, periodicity));
        // Sets all seven boxes, so the default tick on the event's own weekday goes unless the
        // pattern has that day too. An OccurDays of 42 (bits 1, 3 and 5) ticks Monday, Wednesday
        // and Friday.
        for (int day = 0; day < 7; ++day)
            cbWeekDays[day]->setChecked((d.OccurDays >> day) & 1);
        break;
    case reMonthly:
        rbMonthly->setChecked(true);
        // DayType decides how DayNumber is read: with dtDay it is a day of the month, 1 to 31,
        // otherwise a week position, 1 to 5.
        if (d.DayType == dtDay) {
            rbMonthlyDay->setChecked(true);
            seMonthDay->setValue(std::clamp(dayNumber, 1, 31));
            seMonthPeriod->setValue(std::max(1, periodicity));
        } else {
            rbMonthlyThe->setChecked(true);
            cbMonthWeek->setCurrentIndex(position(dayNumber));
            // findData gives -1 for a day type the list lacks; the first item is then shown
            // instead of an empty box.
            cbMonthDayType->setCurrentIndex(std::max(0, cbMonthDayType->findData(int(d.DayType))));
            seMonthPeriod2->setValue(std::max(1, periodicity));
        }
        break;
    // Takes yearly patterns and any kind not named above. Here Periodicity holds the month, 1 to
    // 12, and the interval in years is in YearPeriodicity.
    default:
        rbYearly->setChecked(true);
        seYears->setValue(std::max(1, yearPeriodicity));
        if (d.DayType == dtDay) {
            rbYearlyOn->setChecked(true);
            cbYearMonth->setCurrentIndex(std::clamp(periodicity, 1, 12) - 1);
            seYearDay->setValue(std::clamp(dayNumber, 1, 31));
        } else {
            rbYearlyThe->setChecked(true);
            cbYearWeek->setCurrentIndex(position(dayNumber));
            cbYearDayType->setCurrentIndex(std::max(0, cbYearDayType->findData(int(d.DayType))));
            cbYearMonth2->setCurrentIndex(std::clamp(periodicity, 1, 12) - 1);
        }
        break;
    }
    // Without a stored count or end date, 10 occurrences and 70 days after the start are merely
    // proposals in the boxes.
    seOccurrences->setValue(d.Count > 0 ? d.Count : 10);
    deEndBy->setDate(d.Count == 0 && d.Finish >= 0 ? toQDate(dayOf(d.Finish))
                                                   : startDate.addDays(70));
    // Count and Finish together encode the end: a positive Count is a number of occurrences, 0
    // means that Finish holds the last date, and -1 with a Finish of -1.0 means no end.
    if (d.Count > 0)
        rbEndAfter->setChecked(true);
    else if (d.Count == 0 && d.Finish != -1.0)
        rbEndBy->setChecked(true);
    else
        rbNoEnd->setChecked(true);
}

// Overwrites just the fields that the chosen kind uses. The others keep what Init put there, so a
// weekly pattern may still carry a DayNumber that has no part in it.
void TSchedulerRecurrenceEventEditorForm::ReadControls() {
    auto& d = data_;
    if (rbDaily->isChecked()) {
        d.Recurrence = reDaily;
        // "Every weekday" has no interval of its own, so Periodicity becomes 1 whatever the day
        // box shows.
        d.DayType = rbDailyWeekday->isChecked() ? dtWeekDay : dtEveryDay;
        d.Periodicity = rbDailyWeekday->isChecked() ? 1 : seDailyDays->value();
    } else if (rbWeekly->isChecked()) {
        d.Recurrence = reWeekly;
        d.Periodicity = seWeeks->value();
        // Cleared first because the loop only adds bits; otherwise days the user has unticked
        // would stay in the pattern.
        d.OccurDays = 0;
        for (int day = 0; day < 7; ++day) {
            if (cbWeekDays[day]->isChecked())
                d.OccurDays |= static_cast<std::uint8_t>(1u << day);
        }
    } else if (rbMonthly->isChecked()) {
        d.Recurrence = reMonthly;
        if (rbMonthlyDay->isChecked()) {
            d.DayType = dtDay;
            d.DayNumber = seMonthDay->value();
            d.Periodicity = seMonthPeriod->value();
        } else {
            d.DayType = static_cast<std::uint8_t>(cbMonthDayType->currentData().toInt());
            d.DayNumber = cbMonthWeek->currentIndex() + 1;
            d.Periodicity = seMonthPeriod2->value();
        }
    } else {
        d.Recurrence = reYearly;
        d.YearPeriodicity = seYears->value();
        if (rbYearlyOn->isChecked()) {
            d.DayType = dtDay;
            d.Periodicity = cbYearMonth->currentIndex() + 1;
            d.DayNumber = seYearDay->value();
        } else {
            d.DayType = static_cast<std::uint8_t>(cbYearDayType->currentData().toInt());
            d.DayNumber = cbYearWeek->currentIndex() + 1;
            d.Periodicity = cbYearMonth2->currentIndex() + 1;
        }
    }
    // Each branch sets both fields, so nothing of the former end survives: changing from an end
    // date to 10 occurrences stores 10 and -1.0.
    if (rbEndAfter->isChecked()) {
        d.Count = seOccurrences->value();
        d.Finish = -1.0;
    } else if (rbEndBy->isChecked()) {
        d.Count = 0;
        d.Finish = fromQDate(deEndBy->date());
    } else {
        d.Count = -1;
        d.Finish = -1.0;
    }
}

// Returns true when the dialog may close. After false the dialog stays open with data_ and series_
// already changed; the next attempt reads the controls afresh.
bool TSchedulerRecurrenceEventEditorForm::Save() {
    ReadControls();
    // Compares with the day of the start, not its time, so a series that starts at 10:00 may end
    // by that same date.
    if (data_.Count == 0 && data_.Finish < dayOf(series_.start)) {
        ask().showMessage(QStringLiteral("The series cannot end before it starts."));
        return false;
    }
    // The new pattern has to be in series_ before the check, which judges the series as a whole.
    series_.pattern = Value();
    const TRecurrenceValidStatus status = RecurrencePatternStatus(*event_, series_);
    const QString message = RecurrenceStatusMessage(status, series_.pattern);
    // This status is a question, not a refusal: OK goes on with the pattern, Cancel returns to the
    // editor.
    if (status == rvsReplaceOccurrenceDate) {
        return ask().question(windowTitle(), message, {AskButton::Ok, AskButton::Cancel}) ==
               AskButton::Ok;
    }
    if (status != rvsValid) {
        ask().showMessage(message);
        return false;
    }
    return true;
}

// Encodes data_ as it stands and doesn't look at the controls, so edits show up here only after
// Save has read them.
std::string TSchedulerRecurrenceEventEditorForm::Value() const {
    return RecurrenceInfoDataToString(data_);
}

void TSchedulerRecurrenceEventEditorForm::accept() {
    // Clears the mark of an earlier removal, in case the same form is shown again and this time
    // closed with OK.
    remove_ = false;
    if (Save())
        QDialog::accept();
}

} // namespace kelmo
