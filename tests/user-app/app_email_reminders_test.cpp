// The main window's e-mail settings: read at start, stored by the "Email
// Reminders" command only after Save, a failed save keeping file and
// settings as they were.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/whole_file.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/mail/mail_settings_file.h"
#include "user-app/mail/reminder_mail.h"
#include "user-app/reminders/reminder_alerts.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelmo {
namespace {

using test::IsolatedForm;

class EmailRemindersCommand : public testing::Test {
protected:
    EmailRemindersCommand() {
        writeMailSettings(".", stored, SecretProtector(keys.path().toStdString() + "/key"));
        writeFileAtomically(kPlainMailSettingsFile, "[Password]\r\nEdit=left behind\r\n");
        form.Schetchik->setEnabled(false);
        form.loaded();
    }

    static std::string bytes() { return readWholeFile(kMailSettingsFile).value_or(""); }

    test::ProgramFolder folder;
    QTemporaryDir keys;
    ScriptedAskService asked;
    // Without a password, so that no key of the user's is needed.
    MailSettings stored{"Yes", "smtp.kelmo.test", "2525", "office@kelmo.test", "No", "", "", "Yes"};
    IsolatedForm form;
};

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
    asked.closeModal(QDialog::Rejected);
    form.BarButton91Click();
    EXPECT_EQ(asked.modalWindows(), QStringList{"Email Reminder Options"});
    EXPECT_EQ(bytes(), before);

    asked.closeModal(QDialog::Accepted);
    form.BarButton91Click();
    EXPECT_EQ(readMailSettings(".", SecretProtector(keys.path().toStdString() + "/key")), stored);
    EXPECT_FALSE(QFile::exists(kPlainMailSettingsFile));
}

TEST_F(EmailRemindersCommand, AFailedSaveShowsWhyAndChangesNothing) {
    const std::string before = bytes();
    ::chmod(kMailSettingsFile, 0400);
    form.mail().EmailRemindersOn = "No"; // as if the window had been saved with the box cleared
    asked.closeModal(QDialog::Accepted);
    form.BarButton91Click();
    EXPECT_EQ(bytes(), before);
    ASSERT_EQ(asked.messages().size(), 1);
    EXPECT_EQ(asked.messages().front().icon, AskIcon::Error);
    EXPECT_EQ(form.mail().EmailRemindersOn, "No") << "the settings in use stay";
}

// Storage's change and deletion notices reach the e-mails, and the personal
// scheduler draws the image their fields ask for.
TEST_F(EmailRemindersCommand, TheStoreTellsTheMailAndTheSchedulerDrawsItsImage) {
    const double day = 46000;
    TSchedulerEvent* event = form.Storage.createEvent();
    event->SetCaption("Review");
    event->SetStart(day + 0.375);
    event->SetFinish(day + 0.4);
    event->SetReminder(true);
    event->SetCustomFieldValueByName("FcbEmail", Variant("True"));
    event->Post();
    const auto imagesShown = [&] {
        form.Scheduler->GoToDate(static_cast<int>(day), gdmDay);
        SchedulerEventCache& events = form.Scheduler->Events();
        return events.count() == 1 ? events.at(0).images : std::vector<int>{-2};
    };
    event->SetCustomFieldValueByName("FEditTo", Variant("a@kelmo.test"));
    EXPECT_EQ(imagesShown(), std::vector<int>{kMailSentImage});
    form.mail().EmailRemindersOn = "No";
    EXPECT_EQ(imagesShown(), std::vector<int>{});
    form.mail().EmailRemindersOn = "Yes";
    event->SetCustomFieldValueByName("FLblStatus", Variant("n"));
    EXPECT_EQ(imagesShown(), std::vector<int>{kMailFailedImage});

    form.reminders().mailQueue().queue(queueId(*event));
    event->Delete();
    EXPECT_TRUE(form.mail().TreeListEmail().empty());
}

} // namespace
} // namespace kelmo
