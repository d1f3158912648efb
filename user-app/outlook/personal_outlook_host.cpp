/*
 * Lets the Outlook commands work directly on the personal scheduler's storage, and reports both an
 * import and a synchronization to the exchange as a change of the personal calendar.
 */
#include "user-app/outlook/personal_outlook_host.h"

#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

namespace kelmo {

TCustomSchedulerStorage* PersonalOutlookHost::OutlookStorage() {
    return form_.Scheduler->Storage();
}

std::string PersonalOutlookHost::OwnResourceName() const {
    return form_.MyName;
}

void PersonalOutlookHost::Imported() {
    form_.exchange().personalCalendarChanged();
}

void PersonalOutlookHost::Synchronized() {
    form_.edits().setModified(true);
    // Stopped before the call below; in the reverse order it would cancel the upload just started.
    form_.uploadTimer()->setEnabled(false);
    form_.exchange().personalCalendarChanged();
}

} // namespace kelmo
