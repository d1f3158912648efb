// The reminders of the group calendar: the toggle of each kind ("Show my
// reminders" for the manager's own events, "Show Group reminders" for the
// others) decides whether the reminder window lists a reminder and whether
// its sound plays; reminders it hides stay due and appear when their toggle
// goes down. Reminder e-mails marked for the manager's mail server are queued
// whatever the toggles say.
#include "calendar-store/reminders/reminders.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/reminders/manager_reminder_rules.h"
#include "shared-app/reminders/reminder_alerts.h"

namespace kelmo {

bool ManagerForm::showsReminder(const TSchedulerEvent& event) const {
    return managerShowsReminder(isOwnEvent(event, MyName),
                                {ownReminders_->isChecked(), groupReminders_->isChecked()});
}

void ManagerForm::StorageRemindersAlertReminder(TSchedulerReminder* reminder) {
    const TSchedulerControlEvent* event = reminder->Event();
    if (!event)
        return;
    const bool shown = showsReminder(*event);
    Storage.Reminders().SetUseReminderWindow(shown);
    if (shown)
        ReadReminderSoundSettings();
    reminders().queueMail(*event, kManagerMailServer);
}

void ManagerForm::ReadReminderSoundSettings() {
    reminders().readSettingsAndPlay(ReminderSound::MissingSettings::PlayDefaultSoundOnce);
}

// The dismissal changed the group calendar, which is published like any
// other change of it. An edit that runs meanwhile goes on: only its end
// lets the fetch and the merge at the group calendar again.
void ManagerForm::StorageRemindersDismissReminder(TSchedulerReminder*) {
    edits().setModified(true);
    exchange_->calendarChanged();
}

void ManagerForm::followReminderToggles() {
    TSchedulerReminders& engine = Storage.Reminders();
    if (engine.IsReminderWindowShown())
        engine.UpdateReminderList();
    else if (!engine.ListedReminders().empty())
        engine.ShowReminderWindow();
}

} // namespace kelmo
