#pragma once
// What each of the fifteen view commands leaves on every scheduler of a
// program, checked alike in both programs.
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/views/view_command_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kelmo::test {

struct ViewCase {
    const char* button;
    TSchedulerViewKind view;
    TSchedulerTimeGridScaleUnit major = tuDay; // time grid only
    // Commands that set only the major unit keep a finer minor unit as it was.
    std::optional<TSchedulerTimeGridScaleUnit> minor = std::nullopt;
    TSchedulerWeekViewDaysLayout layout = wdlTwoColumns; // week view only
    bool workDaysOnly = false;                           // time grid only
};

inline const std::vector<ViewCase>& viewCases() {
    using K = TSchedulerViewKind;
    static const std::vector<ViewCase> cases = {
        {"BarLargeButton18", K::Day},
        {"BarLargeButton19", K::Day},
        {"BarButton56", K::Week, tuDay, {}, wdlOneColumn},
        {"BarButton57", K::Week, tuDay, {}, wdlTwoColumns},
        {"BarLargeButton20", K::Weeks},
        {"BarLargeButton21", K::Year},
        {"BarLargeButton22", K::TimeGrid, tuDay},
        {"BarLargeButton23", K::TimeGrid, tuWeek, {}, wdlTwoColumns, true},
        {"BarLargeButton24", K::TimeGrid, tuWeek},
        {"BarLargeButton25", K::TimeGrid, tuMonth, tuDay},
        {"BarButton30", K::TimeGrid, tuQuarter, tuDay},
        {"BarButton43", K::TimeGrid, tuQuarter, tuMonth},
        {"BarButton70", K::TimeGrid, tuYear, tuDay},
        {"BarButton68", K::TimeGrid, tuYear, tuMonth},
        {"BarButton69", K::TimeGrid, tuYear, tuQuarter},
    };
    return cases;
}

inline std::vector<QString> downViewButtons(const Ribbon& ribbon) {
    std::vector<QString> down;
    for (const ViewCommand& command : kViewCommands) {
        if (ribbon.button(command.button)->isChecked())
            down.push_back(command.button);
    }
    return down;
}

// Clicks the case's button and checks the ribbon and every scheduler.
inline void expectViewCase(const Ribbon& ribbon, const std::vector<TScheduler*>& schedulers,
                           const ViewCase& c) {
    SCOPED_TRACE(c.button);
    ribbon.button(c.button)->click();
    EXPECT_EQ(downViewButtons(ribbon), std::vector<QString>{c.button});
    for (TScheduler* scheduler : schedulers) {
        SCOPED_TRACE(scheduler->objectName().toStdString());
        EXPECT_EQ(scheduler->ActiveView(), c.view);
        const std::vector<int> days = scheduler->SelectedDays();
        ASSERT_FALSE(days.empty());
        // The work week shows the work days of today's week; the others today.
        if (c.button != std::string("BarLargeButton19"))
            EXPECT_EQ(days.front(), today());
        else
            EXPECT_EQ(weekStart(days.front(), 1), weekStart(today(), 1));
        const SchedulerViewOptions& options = scheduler->ViewOptions();
        if (c.view == TSchedulerViewKind::TimeGrid) {
            EXPECT_EQ(options.majorUnit, c.major);
            if (c.minor) {
                EXPECT_EQ(options.minorUnit, *c.minor);
            } else {
                EXPECT_LT(options.minorUnit, c.major) << "a major unit is never one column";
            }
            if (c.major == tuWeek) {
                EXPECT_EQ(options.workDaysOnly, c.workDaysOnly);
            }
        }
        if (c.view == TSchedulerViewKind::Week) {
            EXPECT_EQ(options.weekLayout, c.layout);
        }
    }
}

// Every command after every other: in table order, then backwards.
inline void expectEveryViewCase(const Ribbon& ribbon, const std::vector<TScheduler*>& schedulers) {
    std::vector<ViewCase> cases = viewCases();
    for (const ViewCase& c : cases)
        expectViewCase(ribbon, schedulers, c);
    std::reverse(cases.begin(), cases.end());
    for (const ViewCase& c : cases)
        expectViewCase(ribbon, schedulers, c);
}

} // namespace kelmo::test
