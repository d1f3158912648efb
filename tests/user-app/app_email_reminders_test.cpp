// The main window's e-mail settings: read at start, stored by the "Email
// Reminders" command only after Save, a failed save keeping file and
// settings as they were.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/whole_file.h"
#include "platform/reminders/reminder_form.h"
#include "shared-app/mail/mail_settings_file.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QDialog>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelmo {
namespace {

using test::IsolatedForm;

// The form is built before the constructor body runs, so the files written there can reach it
// through loaded() and not through its construction. A test added here starts after that call,
// with the stored settings already in use.
class EmailRemindersCommand : public testing::Test {
protected:
    EmailRemindersCommand() {
        // Reading the file back needs a SecretProtector on the same key path, which is why the
        // save test builds it from keys again.
        writeMailSettings(".", stored, SecretProtector(keys.path().toStdString() + "/key"));
        writeFileAtomically(kPlainMailSettingsFile, "[Password]\r\nEdit=left behind\r\n");
        form.Schetchik->setEnabled(false);
        form.loaded();
    }

    // A file that cannot be read gives an empty string here instead of a failure, so a comparison
    // of two results says something only while the file exists.
    static std::string bytes() { return readWholeFile(kMailSettingsFile).value_or(""); }

    test::ProgramFolder folder;
    QTemporaryDir keys;
    ScriptedAskService asked;
    // Without a password, so that no key of the user's is needed.
    MailSettings stored{"Yes", "smtp.kelmo.test", "2525", "office@kelmo.test", "No", "", "", "Yes"};
    // Declared last, so it is destroyed first, while the folder, the key folder and the scripted
    // answers still exist.
    IsolatedForm form;
};

// The port is stored as the text "2525" and must arrive in the mailer as the number 2525. The
// plain file was written before loaded(), so its absence shows that start-up deleted it.
TEST_F(EmailRemindersCommand, StartUpAppliesTheStoredSettingsAndRemovesAPlainCopy) {
    EXPECT_EQ(form.mail().EmailRemindersOn, "Yes");
    EXPECT_EQ(form.mail().MailFrom, "office@kelmo.test");
    EXPECT_EQ(form.mail().FileMailer1.server().host, "smtp.kelmo.test");
    EXPECT_EQ(form.mail().FileMailer1.server().port, 2525);
    EXPECT_FALSE(QFile::exists(kPlainMailSettingsFile));
    EXPECT_TRUE(form.ribbon().button("BarButton91")->isEnabled());
}

TEST_F(EmailRemindersCommand, CancelLeavesFileAndSettingsAndOkStoresTheWindowsValues) {
    const std::string before = bytes();
    // The answer is scripted before the click, because the dialog opens and closes inside
    // BarButton91Click().
    asked.closeModal(QDialog::Rejected);
    form.BarButton91Click();
    EXPECT_EQ(asked.modalWindows(), QStringList{"Email Reminder Options"});
    EXPECT_EQ(bytes(), before);

    asked.closeModal(QDialog::Accepted);
    form.BarButton91Click();
    // Comparing the whole structure shows that each value survives the way from the settings into
    // the window and back to the file.
    EXPECT_EQ(readMailSettings(".", SecretProtector(keys.path().toStdString() + "/key")), stored);
    EXPECT_FALSE(QFile::exists(kPlainMailSettingsFile));
}

TEST_F(EmailRemindersCommand, AFailedSaveShowsWhyAndChangesNothing) {
    const std::string before = bytes();
    ::chmod(kMailSettingsFile, 0400);
    // The file still says "Yes" while memory now says "No". The "Yes" expected at the end
    // therefore proves that the failed save put the stored value back, not merely that nothing was
    // touched.
    form.mail().EmailRemindersOn = "No"; // as if the window had been saved with the box cleared
    asked.closeModal(QDialog::Accepted);
    form.BarButton91Click();
    EXPECT_EQ(bytes(), before);
    // A fatal check, since front() on an empty list would be undefined.
    ASSERT_EQ(asked.messages().size(), 1);
    EXPECT_EQ(asked.messages().front().icon, AskIcon::Error);
    EXPECT_EQ(form.mail().EmailRemindersOn, "No") << "the settings in use stay";
}

// Storage's change and deletion notices reach the e-mails, and the personal
// scheduler draws the image their fields ask for.
TEST_F(EmailRemindersCommand, TheStoreTellsTheMailAndTheSchedulerDrawsItsImage) {
    // Times are days with a fraction: 0.375 is 9:00 and 0.4 is 9:36, so the event lies within the
    // single day that imagesShown() opens.
    const double day = 46000;
    TSchedulerEvent* event = form.Storage.createEvent();
    event->SetCaption("Review");
    event->SetStart(day + 0.375);
    event->SetFinish(day + 0.4);
    event->SetReminder(true);
    event->SetCustomFieldValueByName("FcbEmail", Variant("True"));
    event->Post();
    // Goes to the day anew on each call and then reads the cached events. The -2 stands for "not
    // exactly one event shown", which keeps that case apart from an empty list, meaning one event
    // without images.
    const auto imagesShown = [&] {
        form.Scheduler->GoToDate(static_cast<int>(day), gdmDay);
        SchedulerEventCache& events = form.Scheduler->Events();
        return events.count() == 1 ? events.at(0).images : std::vector<int>{-2};
    };
    // The field changes after Post() and no second Post() follows, so the change itself has to
    // reach the image.
    event->SetCustomFieldValueByName("FEditTo", Variant("a@kelmo.test"));
    EXPECT_EQ(imagesShown(), std::vector<int>{kMailSentImage});
    // The event keeps its e-mail fields here; the general setting alone takes the image away, and
    // setting it to "Yes" again brings images back.
    form.mail().EmailRemindersOn = "No";
    EXPECT_EQ(imagesShown(), std::vector<int>{});
    form.mail().EmailRemindersOn = "Yes";
    event->SetCustomFieldValueByName("FLblStatus", Variant("n"));
    EXPECT_EQ(imagesShown(), std::vector<int>{kMailFailedImage});

    // Queued by hand, so that deleting the event has an entry to clear. The id is taken while the
    // event still exists.
    form.reminders().mailQueue().queue(queueId(*event));
    event->Delete();
    EXPECT_TRUE(form.mail().TreeListEmail().empty());
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

using test::IsolatedForm;

// From the alert to the server: the reminder engine queues the due event,
// EmailVertushka sends it through the stored settings, and the result shows
// in the event.
TEST(EmailRemindersInTheWindow, ADueReminderIsMailedAndItsResultShows) {
    test::SmtpTestServer server;
    ASSERT_EQ(server.error(), "");
    test::ProgramFolder folder;
    QTemporaryDir keys;
    InstallReminderWindow();
    writeMailSettings(".",
                      MailSettings{"Yes", "127.0.0.1", std::to_string(server.port()),
                                   "office@kelmo.test", "No", "", "", "Yes"},
                      SecretProtector(keys.path().toStdString() + "/key"));
    // 9 / 24 is 0.375, so the fixed clock stands at 9:00 on day 46000.
    const double now = 46000 + 9.0 / 24;
    {
        // The inner block ends the form's life before ReminderWindowClass is reset below.
        IsolatedForm form;
        form.SchedulerClock.now = [now] { return now; };
        form.Schetchik->setEnabled(false);
        form.loaded();
        // server() is copied, changed and set back, so host, port and the other values keep what
        // was stored. This has to follow loaded(), which applies the stored settings to the
        // mailer.
        MailServerSettings settings = form.mail().FileMailer1.server();
        settings.caFile = server.caFile(); // the test's own certificate authority
        form.mail().FileMailer1.setServer(settings);

        TSchedulerEvent* event = form.Storage.createEvent();
        event->SetCaption("Dentist");
        // A day has 1440 minutes, so the event runs from 9:10 to 10:10, ten minutes after the
        // fixed clock time.
        event->SetStart(now + 10.0 / 1440);
        event->SetFinish(now + 70.0 / 1440);
        event->SetReminder(true);
        event->SetMessage("Bring the card");
        // The fields are filled before Post(), so the event is complete when the reminder engine
        // first sees it.
        for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"FcbEmail", "True"},
                 {"FEditTo", "anna@kelmo.test"},
                 {"FEditSubject", "Dentist at 9:10"},
                 {"FThrough", "User's mail server"}})
            event->SetCustomFieldValueByName(name, Variant(text));
        event->Post();
        const int id = queueId(*event);

        ASSERT_TRUE(test::waitUntil(
            [&] {
                // Looked up by id in each round instead of through the pointer from createEvent().
                // A missing event counts as "not sent yet" and the wait goes on.
                const TSchedulerEvent* sent = form.Storage.GetEventByID(Variant(id));
                return sent && sent->GetCustomFieldValueByName("FLblStatus").ToString() == "y";
            },
            20000));
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_EQ(server.messages()[0]["subject"].toString(), "Dentist at 9:10");
        EXPECT_EQ(server.messages()[0]["text"].toString().trimmed(), "Bring the card");
        EXPECT_TRUE(form.Storage.GetEventByID(Variant(id))
                        ->GetCustomFieldValueByName("FMemoInfo")
                        .ToString()
                        .ends_with("\nThe email is successfully sent."));
        // The next tick finds the queue empty and stops the pump.
        EXPECT_TRUE(test::waitUntil(
            [&] { return !form.reminders().mailQueue().EmailVertushka->enabled(); }, 2000));
    }
    ReminderWindowClass = nullptr;
}

} // namespace
} // namespace kelmo
