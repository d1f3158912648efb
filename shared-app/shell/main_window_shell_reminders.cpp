// The reminders of the main calendar: the store's engine brings up the
// reminder window; the alert plays the reminder sound and queues the
// reminder e-mail, and "Show reminders window" switches the window and the
// sound. Each program decides what a dismissal changes.
#include "calendar-store/reminders/reminders.h"
#include "platform/app/guarded_slot.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/reminders/reminder_host.h"
#include "shared-app/shell/main_window_shell.h"

namespace kelmo {

namespace {

class ReminderHostAdapter : public ReminderHost {
public:
    explicit ReminderHostAdapter(MainWindowShell& form) : form_(form) {}

    QString programFolder() const override { return MainWindowShell::programFolder(); }
    QString settingsFileName() const override { return form_.settingsFileName(); }
    std::string emailRemindersOn() const override { return form_.mail().EmailRemindersOn; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return form_.createMediaPlayer(); }

private:
    MainWindowShell& form_;
};

} // namespace

void MainWindowShell::buildReminders() {
    RibbonGroup* group = OptionsTab->addGroup("Reminders");
    if (settings_.ribbon.reminderWindowToggle) {
        reminderWindowButton_ = group->addSmallButton("BarButton75", "Show reminders window");
        reminderWindowButton_->setToggle(true);
        reminderWindowButton_->setChecked(true);
        connect(reminderWindowButton_, &QAbstractButton::clicked, this,
                guardedSlot(this, &MainWindowShell::BarButton75Click));
        propertiesStore().add(reminderWindowButton_, {"checked"});
    }
    connect(group->addSmallButton("BarButton87", "Reminder sound..."), &QAbstractButton::clicked,
            this, guardedSlot(this, &MainWindowShell::BarButton87Click));

    reminders_ = std::make_unique<ReminderAlerts>(std::make_unique<ReminderHostAdapter>(*this));
    TSchedulerReminders& engine = Storage.Reminders();
    engine.OnAlertReminder = [this](TSchedulerReminders*, TSchedulerReminder* reminder, bool&) {
        StorageRemindersAlertReminder(reminder);
    };
    engine.OnDismissReminder = [this](TSchedulerReminders*, TSchedulerReminder* reminder, bool&) {
        StorageRemindersDismissReminder(reminder);
    };
}

void MainWindowShell::StorageRemindersAlertReminder(TSchedulerReminder* reminder) {
    if (const TSchedulerControlEvent* event = reminder->Event())
        reminders_->userAlert(*event, reminderWindowShown());
}

// The sound follows the button at every alert; the window only follows its clicks.
void MainWindowShell::BarButton75Click() {
    Storage.Reminders().SetUseReminderWindow(reminderWindowShown());
}

bool MainWindowShell::reminderWindowShown() const {
    return reminderWindowButton_ && reminderWindowButton_->isChecked();
}

void MainWindowShell::BarButton87Click() {
    reminders_->openSoundOptions(windowContext());
}

} // namespace kelmo
