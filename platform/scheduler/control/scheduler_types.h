#pragma once
// The enumerations and options of the scheduler control, with the values the
// programs' saved view states use.
#include <QColor>
#include <QList>

namespace kelmo {

enum class TSchedulerViewKind { Day, Week, Weeks, Year, TimeGrid };

enum TSchedulerTimeGridScaleUnit {
    tuHour = 0,
    tuDay = 1,
    tuWeek = 2,
    tuMonth = 3,
    tuQuarter = 4,
    tuYear = 5
};
enum TSchedulerWeekViewDaysLayout { wdlTwoColumns = 0, wdlOneColumn = 1 };
enum TSchedulerGroupingKind { gkNone = 1, gkByDate = 2, gkByResource = 3 };
// Right: the view on the right, the date navigator on the left.
enum TSchedulerViewPosition { vpRight = 0, vpLeft = 1 };
enum TSchedulerGotoDateMode { gdmDay = 0, gdmWeek = 1, gdmMonth = 2, gdmWorkWeek = 3 };

// The items of the event pop-up menu; sub-items are numbered from 0.
enum class TSchedulerEventPopupItem { Open, EditSeries, ShowTimeAs, Label, Delete };

// Which changes of events the user may make.
struct TSchedulerEventOperations {
    bool Creating = true;
    bool Deleting = true;
    bool DialogEditing = true;
    bool DialogShow = true; // the editor opens (read-only) even when editing is off
    bool InplaceEditing = true;
    bool Moving = true;
    bool MovingBetweenResources = true;
    bool Sizing = true;
    bool ReadOnly = false;

    bool canCreate() const { return !ReadOnly && Creating; }
    bool canDelete() const { return !ReadOnly && Deleting; }
    bool canEdit() const { return !ReadOnly && DialogEditing; }
    bool canInplaceEdit() const { return !ReadOnly && InplaceEditing; }
    bool canMove() const { return !ReadOnly && Moving; }
    bool canSize() const { return !ReadOnly && Sizing; }
};

// What every view reads when it lays out and paints.
struct SchedulerViewOptions {
    int timeScale = 30; // minutes per row of the day view
    bool alwaysShowEventTime = true;
    bool showMinutesOnTimeRuler = true;
    TSchedulerGroupingKind grouping = gkByResource;
    int resourcesPerPage = 1; // 0: all
    int firstResource = 0;
    int workDays = 0b0111110; // bit 0 Sunday .. bit 6 Saturday
    double workStart = 8.0 / 24;
    double workFinish = 17.0 / 24;
    int firstDayOfWeek = 1; // 0 Sunday
    TSchedulerWeekViewDaysLayout weekLayout = wdlTwoColumns;
    TSchedulerTimeGridScaleUnit majorUnit = tuDay;
    TSchedulerTimeGridScaleUnit minorUnit = tuHour;
    int timeGridStep = 60; // minutes per column when the minor unit is hours
    bool workDaysOnly = false;

    bool isWorkDay(int weekday) const { return (workDays >> weekday) & 1; }
};

} // namespace kelmo
