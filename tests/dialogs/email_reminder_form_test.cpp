// The Email Reminder Options window: what it shows of the stored settings,
// when Save may be pressed, and what it hands back.
#include "dialogs/email_reminder_form.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/widgets/frame_animator.h"
#include "tests/support/fake_window_context.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// No window is opened by the fixture itself. A test first sets the mail settings or the server
// name and then calls open(), since created() fills the controls from them.
class EmailReminderForm : public testing::Test {
protected:
    TEReminderForm& open() {
        // The new window is built before the old one is destroyed. References from an earlier
        // open() are dead after this line.
        form = std::make_unique<TEReminderForm>(window.context());
        form->created();
        return *form;
    }

    test::FakeWindowContext window;
    ScriptedAskService asked;
    std::unique_ptr<TEReminderForm> form;
};

TEST_F(EmailReminderForm, WithoutStoredSettingsTheDesignedValuesShow) {
    TEReminderForm& f = open();
    EXPECT_EQ(f.windowTitle(), "Email Reminder Options");
    EXPECT_EQ(f.GroupBox1->title(), " User's mail server ");
    EXPECT_FALSE(f.cbEReminder->isChecked());
    EXPECT_EQ(f.PortEdit->text(), "25");
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_FALSE(f.EditUser->isEnabled());
    EXPECT_FALSE(f.EditPassword->isEnabled());
    EXPECT_TRUE(f.cbRequireEncryption->isChecked());
    EXPECT_FALSE(f.btnSave2->isEnabled()) << "only an edit enables Save";
    EXPECT_TRUE(f.GIFSpit->animating());
    EXPECT_FALSE(f.GIFBeg->animating());

    // The group title is taken when the window opens, so the changed name needs a second open().
    window.mailServer = "Manager's mail server";
    EXPECT_EQ(open().GroupBox1->title(), " Manager's mail server ");
}

TEST_F(EmailReminderForm, StoredValuesFillTheControlsAndOtherWordsLeaveBoxesCleared) {
    window.mailSettings =
        MailSettings{"Yes", "smtp.kelmo.test", "", "me@kelmo.test", "Yes", "me", "pw", "No"};
    TEReminderForm& f = open();
    EXPECT_TRUE(f.cbEReminder->isChecked());
    EXPECT_EQ(f.PortEdit->text(), "") << "a missing port is an empty field, not 25";
    EXPECT_TRUE(f.EditUser->isEnabled());
    EXPECT_TRUE(f.EditPassword->isEnabled());
    EXPECT_EQ(f.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(f.cbRequireEncryption->isChecked());
    EXPECT_TRUE(f.GIFBeg->animating());
    EXPECT_FALSE(f.btnSave2->isEnabled());
    EXPECT_EQ(f.Values(), *window.mailSettings);

    // Only the exact word "Yes" ticks a box: "yes" and "TRUE" both leave it cleared. Values() then
    // hands back "No" and not the word that was stored.
    window.mailSettings = MailSettings{"yes", "", "25", "", "TRUE", "", "", "Yes"};
    EXPECT_FALSE(open().cbEReminder->isChecked());
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->Values().enabled, "No");
}

TEST_F(EmailReminderForm, SaveClosesWithOkOnlyWithAPortWhileRemindersAreOn) {
    TEReminderForm& f = open();
    f.EditSMTPServer->setText("smtp.kelmo.test");
    EXPECT_FALSE(f.btnSave2->isEnabled()) << "text set by the program is no edit";
    // QLineEdit sends textEdited for typing but not for setText(), so the test emits it by hand to
    // play the user.
    emit f.EditSMTPServer->textEdited("smtp.kelmo.test");
    EXPECT_TRUE(f.btnSave2->isEnabled());
    f.cbEReminder->click();
    // Empty, below the range, one above the highest port 65535, and digits followed by a letter.
    // Each refusal shows one message, which makes the four counted after the loop.
    for (const char* port : {"", "0", "65536", "25x"}) {
        f.PortEdit->setText(port);
        f.btnSave2->click();
        EXPECT_NE(f.result(), QDialog::Accepted) << port;
    }
    EXPECT_EQ(asked.messages().size(), 4);
    f.PortEdit->setText("465");
    f.btnSave2->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);

    TEReminderForm& off = open();
    off.PortEdit->setText("not a port");
    // A click counts as an edit and enables Save. Without it the next click would go to a disabled
    // button and do nothing.
    off.CheckBox1->click();
    off.btnSave2->click();
    EXPECT_EQ(off.result(), QDialog::Accepted) << "with reminders off the port is not used";
    EXPECT_EQ(off.Values().auth, "Yes");
}

} // namespace
} // namespace kelmo
