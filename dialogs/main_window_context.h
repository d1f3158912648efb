#pragma once
// What the secondary windows may use of the main window that opens them,
// grouped by concern. The windows depend on these interfaces only, never on
// the main window's class; a window's command adds what it reads or changes
// to the group it belongs to.
#include "dialogs/context/calendars_context.h"
#include "dialogs/context/program_context.h"
#include "dialogs/context/server_state_context.h"

namespace kelmo {

struct MainWindowContext {
    ProgramContext& program;
    CalendarsContext& calendars;
    ServerStateContext& serverState;
};

} // namespace kelmo
