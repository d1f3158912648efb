/*
 * Holds what each view button does to a scheduler, as a table of plain functions. The vertical
 * ones turn the time grid off, select today and then pick a view or range; the horizontal ones
 * turn the grid on and choose its major and minor units. showTimeScaleView stands apart from the
 * table: it starts from the days already selected and falls back to today only when there are
 * none.
 */
#include "shared-app/views/view_command_table.h"

namespace kelmo {
namespace {

// A time grid whose minor unit is not finer than its major unit shows each
// major unit as one column ("&Today" as a single cell): the next finer unit
// keeps the grid readable.
TSchedulerTimeGridScaleUnit finerUnit(TSchedulerTimeGridScaleUnit major) {
    // Quarters and years take the default and are divided into months.
    switch (major) {
    case tuDay:
        return tuHour;
    case tuWeek:
    case tuMonth:
        return tuDay;
    default:
        return tuMonth;
    }
}

void setMajorUnit(SchedulerViewState& s, TSchedulerTimeGridScaleUnit major) {
    s.SetTimeGridMajorUnit(major);
    // The units compare from fine to coarse. A grid showing months by days that changes to a major
    // unit of days gets hours, since days are not finer than days; one already divided into hours
    // keeps them.
    if (s.TimeGridMinorUnit() >= major)
        s.SetTimeGridMinorUnit(finerUnit(major));
}

// Sets both units without comparing them, so the caller must pass a minor unit finer than the
// major one.
void setUnits(SchedulerViewState& s, TSchedulerTimeGridScaleUnit major,
              TSchedulerTimeGridScaleUnit minor) {
    s.SetTimeGridMajorUnit(major);
    s.SetTimeGridMinorUnit(minor);
}

void verticalToday(SchedulerViewState& s) {
    s.SetTimeGridActive(false);
    s.SelectToday();
    s.SetDayViewActive();
}

void verticalWorkWeek(SchedulerViewState& s) {
    s.SetTimeGridActive(false);
    s.SelectToday();
    s.SelectWorkDays();
}

void weekOneColumn(SchedulerViewState& s) {
    s.SetTimeGridActive(false);
    s.SelectToday();
    s.SetWeekViewActive(wdlOneColumn);
}

void weekTwoColumns(SchedulerViewState& s) {
    s.SetTimeGridActive(false);
    s.SelectToday();
    s.SetWeekViewActive(wdlTwoColumns);
}

void verticalMonth(SchedulerViewState& s) {
    s.SetTimeGridActive(false);
    s.SelectToday();
    // Selecting today first makes the front day today, so the month shown is the current one
    // whatever was selected before; it also keeps front() off an empty list.
    s.GoToDate(s.SelectedDays().front(), gdmMonth);
}

void verticalYear(SchedulerViewState& s) {
    s.SetTimeGridActive(false);
    s.SelectToday();
    s.SetYearViewActive();
}

void timeGridToday(SchedulerViewState& s) {
    s.SetTimeGridActive(true);
    setMajorUnit(s, tuDay);
    s.SelectToday();
}

void timeGridWeek(SchedulerViewState& s, bool workDaysOnly) {
    s.SetTimeGridActive(true);
    s.SelectToday();
    s.SelectToday();
    setMajorUnit(s, tuWeek);
    // Set for both buttons, so that "Current Week" brings back the weekend that "Current Work
    // week" hid.
    s.SetTimeGridWorkDaysOnly(workDaysOnly);
}

// A month of hour columns is wider than any screen and opens on the first
// night's empty hours: the month shows by its days.
void timeGridMonth(SchedulerViewState& s) {
    s.SetTimeGridActive(true);
    s.SelectToday();
    setUnits(s, tuMonth, tuDay);
}

// With the units as template arguments, each pair becomes a function of its own that fits the
// table's plain function pointer. A lambda capturing them would not convert.
template <TSchedulerTimeGridScaleUnit Major, TSchedulerTimeGridScaleUnit Minor>
void timeGridUnits(SchedulerViewState& s) {
    s.SetTimeGridActive(true);
    s.SelectToday();
    setUnits(s, Major, Minor);
}

} // namespace

// The position of a row matters beyond its order on screen: ViewCommands::run checks the button at
// the same index in its list of view buttons, so a row moved or added here needs the same change
// there.
const std::array<ViewCommand, 15> kViewCommands = {{
    {"BarLargeButton18", "&Today", Timeline::Vertical, nullptr, verticalToday},
    {"BarLargeButton19", "Current Work week", Timeline::Vertical, nullptr, verticalWorkWeek},
    {"BarButton56", "One Column", Timeline::Vertical, "Current Week", weekOneColumn},
    {"BarButton57", "Two Columns", Timeline::Vertical, "Current Week", weekTwoColumns},
    {"BarLargeButton20", "Current Month", Timeline::Vertical, nullptr, verticalMonth},
    {"BarLargeButton21", "Current Year", Timeline::Vertical, nullptr, verticalYear},
    {"BarLargeButton22", "&Today", Timeline::Horizontal, nullptr, timeGridToday},
    {"BarLargeButton23", "Current Work week", Timeline::Horizontal, nullptr,
     [](SchedulerViewState& s) { timeGridWeek(s, true); }},
    {"BarLargeButton24", "Current Week", Timeline::Horizontal, nullptr,
     [](SchedulerViewState& s) { timeGridWeek(s, false); }},
    {"BarLargeButton25", "Current Month", Timeline::Horizontal, nullptr, timeGridMonth},
    {"BarButton30", "Days", Timeline::Horizontal, "Current Quarter",
     timeGridUnits<tuQuarter, tuDay>},
    {"BarButton43", "Months", Timeline::Horizontal, "Current Quarter",
     timeGridUnits<tuQuarter, tuMonth>},
    {"BarButton70", "Days", Timeline::Horizontal, "Current Year", timeGridUnits<tuYear, tuDay>},
    {"BarButton68", "Months", Timeline::Horizontal, "Current Year", timeGridUnits<tuYear, tuMonth>},
    {"BarButton69", "Quarters", Timeline::Horizontal, "Current Year",
     timeGridUnits<tuYear, tuQuarter>},
}};

// These names must stay those of the two "&Today" rows above.
const char* todayButton(Timeline tab) {
    return tab == Timeline::Vertical ? "BarLargeButton18" : "BarLargeButton22";
}

// Answers false before touching anything, so a repeated move of the track bar neither resets the
// days nor makes the caller change its buttons.
bool showTimeScaleView(Timeline tab, SchedulerViewState& s) {
    if (tab == Timeline::Vertical) {
        if (!s.TimeGridActive() && s.ActiveView() == TSchedulerViewKind::Day)
            return false;
        s.SetTimeGridActive(false);
    } else {
        // Only the minor unit counts here: weeks divided into hours stay as they are, while a
        // month by days becomes days by hours.
        if (s.TimeGridActive() && s.TimeGridMinorUnit() == tuHour)
            return false;
        s.SetTimeGridActive(true);
        setMajorUnit(s, tuDay);
    }
    // A selection of several days shrinks to its first: Monday to Friday becomes Monday. The empty
    // case is split off because front() needs an element.
    const std::vector<int> days = s.SelectedDays();
    if (days.empty())
        s.SelectToday();
    else
        s.GoToDate(days.front(), gdmDay);
    return true;
}

} // namespace kelmo
