#pragma once
// What the programs' view commands drive on a scheduler control: the kind of
// view, its time scales, the selected days, the date navigator, grouping and
// the event-time display. Both programs drive their controls through it alike.
#include "platform/scheduler/control/scheduler_types.h"

#include <vector>

namespace kelmo {

class SchedulerViewState {
public:
    virtual ~SchedulerViewState() = default;

    virtual TSchedulerViewKind ActiveView() const = 0;
    // The time grid replaces the other views while it is active.
    virtual bool TimeGridActive() const = 0;
    virtual void SetTimeGridActive(bool active) = 0;
    virtual void SetDayViewActive() = 0;
    virtual void SetWeekViewActive(TSchedulerWeekViewDaysLayout layout) = 0;
    virtual void SetYearViewActive() = 0;

    // Today (without time) as the only selected day, made visible.
    virtual void SelectToday() = 0;
    // The work days of the week that holds the first selected day, in the day view.
    virtual void SelectWorkDays() = 0;
    // Shows the day in the given mode (month: the weeks of its month).
    virtual void GoToDate(int day, TSchedulerGotoDateMode mode) = 0;
    virtual std::vector<int> SelectedDays() const = 0;

    virtual int DayTimeScale() const = 0;
    virtual void SetDayTimeScale(int minutes) = 0;
    virtual TSchedulerTimeGridScaleUnit TimeGridMajorUnit() const = 0;
    virtual void SetTimeGridMajorUnit(TSchedulerTimeGridScaleUnit unit) = 0;
    virtual TSchedulerTimeGridScaleUnit TimeGridMinorUnit() const = 0;
    virtual void SetTimeGridMinorUnit(TSchedulerTimeGridScaleUnit unit) = 0;
    virtual int TimeGridTimeStep() const = 0;
    virtual void SetTimeGridTimeStep(int minutes) = 0;
    virtual void SetTimeGridWorkDaysOnly(bool value) = 0;

    virtual void SetAlwaysShowEventTime(bool value) = 0;
    virtual void SetViewPosition(TSchedulerViewPosition position) = 0;
    // The date navigator with the control box and its panel.
    virtual void SetDateNavigatorVisible(bool visible) = 0;
    virtual void SetGroupingKind(TSchedulerGroupingKind kind) = 0;
    virtual void SetResourcesPerPage(int count) = 0;
    // bit 0 Sunday .. bit 6 Saturday; times of day as fractions of a day.
    virtual void SetWorkDays(int days) = 0;
    virtual void SetWorkTime(double start, double finish) = 0;
    // Draws the current view anew (after the 12/24-hour switch, for example).
    virtual void RefreshView() = 0;
    // The changes made between the two are read and shown once, at the end.
    virtual void BeginViewUpdate() = 0;
    virtual void EndViewUpdate() = 0;
};

} // namespace kelmo
