#pragma once
// The recurrence editor: the pattern (daily, weekly, monthly, yearly with all
// their day kinds) and the range of a series. It edits the 40-byte pattern
// record of one event and refuses a pattern that cannot be saved, saying why.
#include "calendar-store/core/recurrence_info_data.h"
#include "platform/scheduler/editors/recurrence_status.h"
#include "platform/widgets/dialog_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <array>
#include <string>

namespace kelmo {

class TSchedulerRecurrenceEventEditorForm : public DialogForm {
    Q_OBJECT
public:
    explicit TSchedulerRecurrenceEventEditorForm(QWidget* parent = nullptr);

    // The pattern of series (anything but 40 bytes: a new pattern with the
    // defaults for its start) for this event, which stays unchanged.
    void Init(TSchedulerEvent& event, const PendingSeries& series, bool readOnly);
    // Checks the pattern; false, after telling the user why, when it cannot be saved.
    bool Save();
    std::string Value() const;
    const TSchedulerEventRecurrenceInfoData& Data() const { return data_; }
    bool RemoveRequested() const { return remove_; }

    // Controls, named as the users see them.
    QRadioButton* rbDaily;
    QRadioButton* rbWeekly;
    QRadioButton* rbMonthly;
    QRadioButton* rbYearly;
    QRadioButton* rbDailyEvery;
    QSpinBox* seDailyDays;
    QRadioButton* rbDailyWeekday;
    QSpinBox* seWeeks;
    std::array<QCheckBox*, 7> cbWeekDays; // Sunday .. Saturday
    QRadioButton* rbMonthlyDay;
    QSpinBox* seMonthDay;
    QSpinBox* seMonthPeriod;
    QRadioButton* rbMonthlyThe;
    QComboBox* cbMonthWeek;
    QComboBox* cbMonthDayType;
    QSpinBox* seMonthPeriod2;
    QSpinBox* seYears;
    QRadioButton* rbYearlyOn;
    QComboBox* cbYearMonth;
    QSpinBox* seYearDay;
    QRadioButton* rbYearlyThe;
    QComboBox* cbYearWeek;
    QComboBox* cbYearDayType;
    QComboBox* cbYearMonth2;
    QRadioButton* rbNoEnd;
    QRadioButton* rbEndAfter;
    QSpinBox* seOccurrences;
    QRadioButton* rbEndBy;
    QDateEdit* deEndBy;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnRemove;

protected:
    void accept() override;

private:
    void LoadControls();
    void ReadControls();
    QWidget* DailyPage();
    QWidget* WeeklyPage();
    QWidget* MonthlyPage();
    QWidget* YearlyPage();

    QStackedWidget* pages_;
    QWidget* pattern_;
    QWidget* range_;
    TSchedulerEventRecurrenceInfoData data_{};
    TSchedulerEvent* event_ = nullptr;
    PendingSeries series_;
    bool remove_ = false;
};

} // namespace kelmo
