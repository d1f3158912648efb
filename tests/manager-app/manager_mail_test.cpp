// The manager's reminder e-mails: its own settings read at start, its own
// mail server, and the e-mails of events deleted from its calendar dropped.
#include "calendar-store/core/event.h"
#include "shared-app/mail/mail_settings_file.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "tests/manager-app/manager_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

// The test writes mail settings to disk, starts a manager on them and checks that they arrive in
// its mail part, then queues a reminder e-mail for an event and deletes the event, which must
// empty the queue.
TEST(ManagerMail, StartReadsItsSettingsAndDeletedEventsLeaveTheQueue) {
    test::ProgramFolder folder;
    QTemporaryDir keys;
    // Written before the form loads, because the settings are read at start.
    writeMailSettings(
        ".", MailSettings{"Yes", "smtp.kelmo.test", "25", "boss@kelmo.test", "No", "", "", "Yes"},
        SecretProtector(keys.path().toStdString() + "/key"));
    test::IsolatedManager form;
    form.loadWithoutTimers();
    EXPECT_EQ(form.mail().EmailRemindersOn, "Yes");
    EXPECT_EQ(form.mail().MailFrom, "boss@kelmo.test");
    EXPECT_EQ(form.mail().FileMailer1.server().host, "smtp.kelmo.test");
    EXPECT_EQ(form.ownMailServer(), "Manager's mail server");
    EXPECT_FALSE(form.ownCalendarReadOnly());
    EXPECT_TRUE(form.ribbon().button("BarButton91")->isEnabled());

    TSchedulerEvent* event = form.Storage.createEvent();
    event->SetCaption("Board meeting");
    event->SetStart(46000.4);
    event->SetFinish(46000.45);
    event->SetReminder(true);
    event->Post();
    // Queued by hand under the event's id, so no reminder has to fall due, and the deletion is the
    // only step that can empty the queue.
    form.reminders().mailQueue().queue(queueId(*event));
    event->Delete();
    EXPECT_TRUE(form.reminders().mailQueue().empty());
}

} // namespace
} // namespace kelmo
