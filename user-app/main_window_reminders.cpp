// The reminders of the personal calendar: the store's engine brings up the
// reminder window; the alert plays the reminder sound and queues the
// reminder e-mail, "Show reminders window" switches the window and the
// sound, and a dismissal while online is uploaded like any other change.
#include "calendar-store/reminders/reminders.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/reminders/reminder_alerts.h"
#include "user-app/reminders/reminder_host.h"

namespace kelmo {

namespace {

class ReminderHostAdapter : public ReminderHost {
public:
    explicit ReminderHostAdapter(TForm1& form) : form_(form) {}

    QString programFolder() const override { return TForm1::programFolder(); }
    QString settingsFileName() const override { return form_.settingsFileName(); }
    std::string emailRemindersOn() const override { return form_.EmailRemindersOn; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return form_.createMediaPlayer(); }

private:
    TForm1& form_;
};

} // namespace

void TForm1::buildReminders() {
    RibbonGroup* group = OptionsTab->addGroup("Reminders");
    RibbonButton* window = group->addSmallButton("BarButton75", "Show reminders window");
    window->setToggle(true);
    window->setChecked(true);
    connect(window, &QAbstractButton::clicked, this, &TForm1::BarButton75Click);
    propertiesStore().add(window, {"checked"});
    connect(group->addSmallButton("BarButton87", "Reminder sound..."), &QAbstractButton::clicked,
            this, &TForm1::BarButton87Click);

    reminders_ = std::make_unique<ReminderAlerts>(std::make_unique<ReminderHostAdapter>(*this));
    TSchedulerReminders& engine = Storage.Reminders();
    engine.OnAlertReminder = [this](TSchedulerReminders*, TSchedulerReminder* reminder, bool&) {
        StorageRemindersAlertReminder(reminder);
    };
    engine.OnDismissReminder = [this](TSchedulerReminders*, TSchedulerReminder* reminder, bool&) {
        StorageRemindersDismissReminder(reminder);
    };
}

void TForm1::StorageRemindersAlertReminder(TSchedulerReminder* reminder) {
    if (const TSchedulerControlEvent* event = reminder->Event())
        reminders_->userAlert(*event, ribbon().button("BarButton75")->isChecked());
}

void TForm1::StorageRemindersDismissReminder(TSchedulerReminder*) {
    if (exchange_->personalCalendarChanged())
        Modified = true;
}

// The sound follows the button at every alert; the window only follows its clicks.
void TForm1::BarButton75Click() {
    Storage.Reminders().SetUseReminderWindow(ribbon().button("BarButton75")->isChecked());
}

void TForm1::BarButton87Click() {
    reminders_->openSoundOptions(windowContext());
}

} // namespace kelmo
