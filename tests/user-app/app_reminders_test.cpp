// The reminders of the personal calendar in the main window, with the real
// reminders engine on a fixed clock and players that make no sound.
#include "calendar-store/reminders/reminders.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "platform/reminders/reminder_form.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Takes due reminders of the personal calendar through the real engine and checks what the main
// window makes of them: sound, reminder window, e-mail queue and upload. A test may write sound
// settings, then calls start(), adds events placed around a fixed 9:00, and waits in alert() until
// the engine counts them. Times are in days, so 9:00 is 9/24 and a minute 1/1440. The program
// folder outlives the form, so a second start() finds the settings of the first.
const double kNow = 46000 + 9.0 / 24; // 9:00
const double kMinute = 1.0 / 1440;
const QHostAddress kManager("10.213.0.2");

// Hands the form fake players and keeps them in players, where tests count the players made and
// their plays.
class ReminderForm : public test::IsolatedForm {
public:
    ReminderForm() {
        // The clock stands still, so the events stay ten minutes ahead however long a test waits
        // for the engine.
        SchedulerClock.now = [] { return kNow; };
    }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    test::FakeMediaPlayers players;
};

class PersonalReminders : public ::testing::Test {
protected:
    void SetUp() override { InstallReminderWindow(); }
    // The form goes while the window class is still installed. The class is set outside the
    // fixture, so it is cleared here and not left to the next test.
    void TearDown() override {
        form_.reset();
        ReminderWindowClass = nullptr;
    }

    // Before a second call form_ has to be reset, because the assignment destroys the old form
    // only after the new one has been built. References from the first call end with that form.
    ReminderForm& start() {
        form_ = std::make_unique<ReminderForm>();
        form_->Schetchik->setEnabled(false);
        form_->loaded();
        return *form_;
    }
    // An event of the personal calendar whose reminder is due; its e-mail
    // goes through the user's own mail server.
    TSchedulerEvent* addDue(const char* caption) {
        TSchedulerEvent* event = form_->Storage.createEvent();
        event->SetCaption(caption);
        // The event runs from 9:10 to 10:10 on the fixed clock.
        event->SetStart(kNow + 10 * kMinute);
        event->SetFinish(kNow + 70 * kMinute);
        event->SetReminder(true);
        event->SetCustomFieldValueByName("FcbEmail", Variant("True"));
        event->SetCustomFieldValueByName("FThrough", Variant(std::string(kUserMailServer)));
        // Posted last, when caption, times, reminder and mail fields are all set.
        event->Post();
        return event;
    }
    // The engine, on its own timers, alerts the reminders that are due.
    void alert(int reminders) {
        // The number is the engine's total and not the new ones: after a second event a test waits
        // for 2.
        ASSERT_TRUE(test::waitUntil([&] { return engine().Count() == reminders; }));
    }
    TSchedulerReminders& engine() { return form_->Storage.Reminders(); }
    QAbstractButton* showWindow() { return form_->ribbon().button("BarButton75"); }
    void writeSoundSettings(const char* playTimes) {
        // A bare header is enough, as the fake players play nothing.
        writeFileAtomically("ding.wav", "RIFF");
        ProfileFile file("kelmoUserV.ini");
        file.writeString("ReminderSound", "Sound", "Yes");
        file.writeString("ReminderSound", "PlayTimes", playTimes);
        file.writeString("ReminderSound", "Path", (folder_.path() + "/ding.wav").toStdString());
    }

    test::ProgramFolder folder_;
    std::unique_ptr<ReminderForm> form_;
};

TEST_F(PersonalReminders, ADueReminderGivesTheSoundTheWindowAndTheQueueRow) {
    writeSoundSettings("2");
    ReminderForm& form = start();
    form.mail().EmailRemindersOn = "Yes";
    const TSchedulerEvent* event = addDue("Dentist");
    alert(1);
    EXPECT_TRUE(engine().IsReminderWindowShown());
    ASSERT_EQ(form.players.made().size(), 1u);
    // PlayTimes is "2", so the single player plays twice.
    EXPECT_EQ(form.players.made()[0]->endAllPlays(), 2);
    EXPECT_EQ(form.reminders().mailQueue().rows(), std::vector<int>{queueId(*event)});
    EXPECT_TRUE(form.reminders().mailQueue().EmailVertushka->enabled());

    // A deleted event's e-mail is not sent.
    form.Storage.GetEvent(0)->Delete();
    EXPECT_TRUE(form.reminders().mailQueue().empty());
}

TEST_F(PersonalReminders, WithoutSettingsAndDefaultSoundTheWindowStillShows) {
    ReminderForm& form = start();
    addDue("Dentist");
    alert(1);
    EXPECT_TRUE(engine().IsReminderWindowShown());
    EXPECT_TRUE(form.players.made().empty());
    EXPECT_TRUE(form.reminders().mailQueue().empty()); // e-mail reminders are off
}

// Up, the button silences the sound at once and keeps the window away from
// the next alerts; a restart keeps it up.
TEST_F(PersonalReminders, ShowRemindersWindowUpMeansNoSoundAndNoWindow) {
    writeSoundSettings("1");
    start();
    // The button starts down, so the first click puts it up.
    showWindow()->click();
    ASSERT_FALSE(showWindow()->isChecked());
    addDue("Dentist");
    alert(1);
    EXPECT_FALSE(engine().IsReminderWindowShown());
    EXPECT_TRUE(form_->players.made().empty());

    showWindow()->click();
    addDue("Call Anna");
    alert(2);
    EXPECT_TRUE(engine().IsReminderWindowShown());
    // The first alert came with the button up and made no player, so this play belongs to the
    // second.
    EXPECT_EQ(form_->players.plays(), 1);

    showWindow()->click();
    form_.reset(); // the button's state is stored
    start();
    EXPECT_FALSE(showWindow()->isChecked());
    addDue("Dentist");
    alert(1);
    EXPECT_FALSE(engine().IsReminderWindowShown());
    EXPECT_TRUE(form_->players.made().empty());
}

TEST_F(PersonalReminders, DismissingUploadsTheCalendarOnlyWhileOnline) {
    ReminderForm& form = start();
    // Stopped by hand, so that finding it enabled later proves that a dismissal started it.
    form.uploadTimer()->setEnabled(false);
    addDue("Dentist");
    addDue("Call Anna");
    alert(2);
    // Uses up one of the two reminders while offline. The other then becomes Items(0) for the
    // online half.
    engine().Dismiss({engine().Items(0)});
    EXPECT_FALSE(form.edits().modified());
    EXPECT_FALSE(form.uploadTimer()->enabled());

    // Set before the manager is heard, as if its calendar had already been asked for.
    form.ServerCalendarRequested = true;
    for (const char* datagram : {"MANAGER", "O!M"})
        form.port.deliver(datagram, kManager);
    // O!M alone does not make the form online; the tick does.
    form.presence().age();
    ASSERT_TRUE(form.Online());
    // Cleared so that the IamIzmen waited for below comes from this upload.
    form.broadcasts.clear();
    engine().Dismiss({engine().Items(0)});
    EXPECT_TRUE(form.edits().modified());
    EXPECT_TRUE(form.uploadTimer()->enabled());
    EXPECT_EQ(form.uploadTimer()->interval(), 100);
    EXPECT_TRUE(test::waitUntil([&] { return form.broadcasts.contains("IamIzmen"); }, 2000));
    EXPECT_TRUE(QFile::exists("kelmoschLAN2"));
}

// Captions come from other computers: never shown as markup.
TEST_F(PersonalReminders, TheReminderWindowShowsCaptionsAsPlainText) {
    start();
    const QString caption = "<b>Board</b> <img src=\"chart.png\">";
    addDue(caption.toLatin1().constData());
    alert(1);
    auto* window = dynamic_cast<TSchedulerReminderForm*>(engine().ReminderWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->reminderList()->topLevelItem(0)->text(0), caption);
    // Counting the labels keeps the format check from passing merely because no label shows the
    // caption.
    int shown = 0;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == caption) {
            ++shown;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_EQ(shown, 1);
}

} // namespace
} // namespace kelmo
