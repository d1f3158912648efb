#pragma once
// Reminder e-mails whose sending ends at once, without a connection: the
// event names an attachment that was never chosen for its recipients, so the
// sending is refused and its result ("n") goes into the event, or is parked
// while an edit holds the calendar.
#include "calendar-store/core/event.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/reminders/reminder_mail_queue.h"
#include "shared-app/shell/main_window_shell.h"

#include <string>

namespace kelmo::test {

inline void refuseMailOf(TSchedulerEvent& event) {
    event.BeginEditing();
    event.SetCustomFieldValueByName("FcbEmail", Variant("True"));
    event.SetCustomFieldValueByName("FEditTo", Variant("anna@kelmo.test"));
    event.SetCustomFieldValueByName("FCBoxAttach", Variant("/never/chosen.txt"));
    event.EndEditing();
}

// Queues the event's e-mail and runs the pump's tick that sends it.
inline void sendMailOf(MainWindowShell& form, int eventId) {
    form.reminders().mailQueue().queue(eventId);
    form.mail().EmailVertushkaTimer();
}

inline std::string mailStatusOf(const TSchedulerStorage& store, int eventId) {
    const TSchedulerEvent* event = store.GetEventByID(Variant(eventId));
    return event ? event->GetCustomFieldValueByName("FLblStatus").ToString() : "(no event)";
}

} // namespace kelmo::test
