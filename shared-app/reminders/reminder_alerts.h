#pragma once
// What both programs do with a reminder that falls due, apart from the
// window: the reminder sound and the queue of reminder e-mails; and the
// "Reminder sound..." command. The user program's alert lives here; the
// manager decides for itself which reminders sound and uses the same parts.
#include "platform/mail/mail_settings.h"
#include "shared-app/reminders/reminder_mail_queue.h"
#include "shared-app/reminders/reminder_sound.h"

#include <memory>
#include <string_view>

namespace kelmo {

struct MainWindowContext;
class ReminderHost;
class TSchedulerEvent;

class ReminderAlerts {
public:
    // The host is the alerts' own, for as long as they live.
    explicit ReminderAlerts(std::unique_ptr<ReminderHost> host);
    ~ReminderAlerts();

    ReminderSound& sound() { return sound_; }
    // TreeListEmail with EmailVertushka.
    ReminderMailQueue& mailQueue() { return queue_; }

    // The user program's alert: with the sound on ("Show reminders window"
    // down) the settings are read and the sound played; an e-mail that goes
    // through the user's own mail server is queued either way.
    void userAlert(const TSchedulerEvent& event, bool soundOn);
    // Reads the sound settings afresh and plays the sound once.
    void readSettingsAndPlay(ReminderSound::MissingSettings missing);
    // Queues the event's e-mail when it asks for one through that server and
    // reminder e-mails are on.
    void queueMail(const TSchedulerEvent& event, std::string_view through);
    // "Reminder sound...": the Reminder Sound Options window, filled from the
    // settings file, shown modally; it stores what it changes itself.
    void openSoundOptions(const MainWindowContext& context);

private:
    std::unique_ptr<ReminderHost> host_;
    ReminderSound sound_;
    ReminderMailQueue queue_;
};

} // namespace kelmo
