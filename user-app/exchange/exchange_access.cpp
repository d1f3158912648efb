// Whether the user may change the personal calendar, and its own resource.
#include "shared-app/calendar/calendar_store.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/exchange/group_calendar_exchange.h"

namespace kelmo {

void GroupCalendarExchange::ApplyRights(const std::string& rt) {
    if (rt == "W")
        SetMyResourceWritable();
    else if (rt == "R")
        SetMyResourceReadOnly();
    else
        return;
    host_.OwnRightApplied(rt == "W");
}

// The indicators follow the active tab: the group calendar is always
// read-only for the user.
void GroupCalendarExchange::SetMyResourceWritable() {
    host_.SetMyResourceWritableFlag(true);
    host_.SetPersonalEventOperations(true);
    host_.ShowAccessIndicators(host_.MyResourcePageActive());
    for (std::string_view button : kMyResourceCommandButtons)
        host_.SetCommandButtonEnabled(button, true);
}

void GroupCalendarExchange::SetMyResourceReadOnly() {
    host_.SetMyResourceWritableFlag(false);
    host_.SetPersonalEventOperations(false);
    host_.ShowAccessIndicators(false);
    for (std::string_view button : kMyResourceCommandButtons)
        host_.SetCommandButtonEnabled(button, false);
}

void GroupCalendarExchange::AddOwnResource() {
    InUpdate(personal_.store, [&] { AddNamedResource(personal_.store, host_.MyName()); });
    personal_.view.FullRefresh();
}

} // namespace kelmo
