#pragma once
// The fifteen view commands of the "Vertical Timeline" and "Horizontal
// Timeline" tabs: their buttons, where the ribbon shows them and what each
// sets up on a scheduler. The ribbon is built from this table and the
// commands run from it, so a button and its set-up cannot drift apart.
#include "platform/scheduler/control/scheduler_view_state.h"

#include <array>

namespace kelmo {

enum class Timeline { Vertical, Horizontal };

struct ViewCommand {
    const char* button;
    const char* caption;
    Timeline tab;
    const char* submenu; // nullptr: a large button of its own
    void (*setUp)(SchedulerViewState& scheduler);
};

// In the order in which ResetViewButtons releases them.
extern const std::array<ViewCommand, 15> kViewCommands;

// The button of the "&Today" command of a tab.
const char* todayButton(Timeline tab);

// Shows the view whose time scale the tab's "Time interval" track bar sets
// (the day view; the time grid by hours), on the first day the scheduler
// shows rather than on today. A scheduler that shows it already keeps its
// view and days. Whether the view changed.
bool showTimeScaleView(Timeline tab, SchedulerViewState& scheduler);

} // namespace kelmo
