/*
 * Sorts an event into the manager's own or the group's, and answers with the toggle of that kind
 * alone.
 */
#include "manager-app/reminders/manager_reminder_rules.h"

#include "calendar-store/core/event.h"

namespace kelmo {

bool isOwnEvent(const TSchedulerEvent& event, const std::string& myName) {
    return event.IsSharedWithResource(Variant(myName));
}

bool managerShowsReminder(bool ownEvent, ManagerReminderToggles toggles) {
    return ownEvent ? toggles.ownDown : toggles.groupDown;
}

} // namespace kelmo
