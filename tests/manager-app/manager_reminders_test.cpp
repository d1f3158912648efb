// The manager's reminders: the two toggles decide on the window and the
// sound for own and group events, with the real reminders engine on a fixed
// clock and players that make no sound.
#include "calendar-store/reminders/reminders.h"
#include "dialogs/form3_reminder_sound.h"
#include "manager-app/settings/manager_settings.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "platform/reminders/reminder_form.h"
#include "platform/widgets/arrow_spin_edit.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/support/fake_media_player.h"
#include "tests/support/wait_until.h"

#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Checks which due reminders reach the window, the sound and the mail queue, with the clock
// standing still at kNow. start() builds a form with the two toggles set, addDue() posts an event
// ten minutes ahead, alert() waits until the engine holds the expected number, and listed() reads
// the window. Storage and engine belong to the form, so start() has to come before the other
// helpers. "BarButton89" is the toggle for own events and "BarButton88" the one for group events.
const double kNow = 46000 + 9.0 / 24; // 9:00
const double kMinute = 1.0 / 1440;

class ReminderManager : public test::IsolatedManager {
public:
    ReminderManager() {
        // Set in the constructor so that the time is already fixed when start() loads the form.
        SchedulerClock.now = [] { return kNow; };
    }
    // Hands out fakes that count their plays, so a test can tell a sounded reminder from a silent
    // one.
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return players.make(); }
    test::FakeMediaPlayers players;
};

class ManagerReminders : public ::testing::Test {
protected:
    void SetUp() override {
        InstallReminderWindow();
        // Four bytes are enough, as the fake players need no real sound. The settings below must
        // be on disk before start() loads the form; one play per reminder is what the tests count
        // on.
        writeFileAtomically("ding.wav", "RIFF");
        ProfileFile file("kelmoManagerV.ini");
        file.writeString("ReminderSound", "PlayTimes", "1");
        file.writeString("ReminderSound", "Path", (folder_.path() + "/ding.wav").toStdString());
    }
    void TearDown() override {
        // The form goes first, while the window class its engine uses is still set. Resetting the
        // class keeps this window out of tests that run later in the same process.
        form_.reset();
        ReminderWindowClass = nullptr;
    }

    ReminderManager& start(bool ownDown, bool groupDown) {
        // A second call replaces the form, but the old one is destroyed only after the new one has
        // been built.
        form_ = std::make_unique<ReminderManager>();
        form_->loadWithoutTimers();
        // Sets the state of the toggles before any event exists. Tests that want the effect of a
        // change on a running form use click() instead.
        form_->ribbon().button("BarButton89")->setChecked(ownDown);
        form_->ribbon().button("BarButton88")->setChecked(groupDown);
        // Needed for the checks of the mail queue.
        form_->mail().EmailRemindersOn = "Yes";
        return *form_;
    }
    // A due event of the resources named; its e-mail goes through the given server.
    TSchedulerEvent* addDue(const char* caption, std::vector<std::string> resources,
                            std::string_view through = kManagerMailServer) {
        TSchedulerEvent* event = form_->Storage.createEvent();
        event->SetCaption(caption);
        // From 9:10 to 10:10, against a clock that stays at 9:00.
        event->SetStart(kNow + 10 * kMinute);
        event->SetFinish(kNow + 70 * kMinute);
        for (const std::string& name : resources)
            event->ShareWithResource(Variant(name));
        event->SetReminder(true);
        event->SetCustomFieldValueByName("FcbEmail", Variant("True"));
        event->SetCustomFieldValueByName("FThrough", Variant(std::string(through)));
        event->Post();
        return event;
    }
    // Counts the reminders the engine holds, including those a toggle keeps out of the window.
    void alert(int reminders) {
        ASSERT_TRUE(test::waitUntil([&] { return engine().Count() == reminders; }));
    }
    TSchedulerReminders& engine() { return form_->Storage.Reminders(); }
    // The captions the reminder window lists; none while it is hidden.
    QStringList listed() {
        QStringList captions;
        auto* window = dynamic_cast<TSchedulerReminderForm*>(engine().ReminderWindow());
        // A window that does not exist or has another type makes the cast null and counts as
        // hidden.
        if (!engine().IsReminderWindowShown() || !window)
            return captions;
        for (int row = 0; row < window->reminderList()->topLevelItemCount(); ++row)
            captions << window->reminderList()->topLevelItem(row)->text(0);
        return captions;
    }

    test::ProgramFolder folder_;
    std::unique_ptr<ReminderManager> form_;
};

// An event shared with the manager and a user is the manager's own.
TEST_F(ManagerReminders, TheTogglesDecideOnWindowAndSoundForEachKind) {
    // All four settings of the toggles for both kinds. A reminder is shown exactly when the toggle
    // of its own kind is down, whatever the other one says.
    struct Case {
        bool ownDown;
        bool groupDown;
        const char* kind; // "own" or "group"
        bool shown;
    } cases[] = {
        {true, false, "own", true},   {true, false, "group", false},  {false, true, "own", false},
        {false, true, "group", true}, {true, true, "own", true},      {true, true, "group", true},
        {false, false, "own", false}, {false, false, "group", false},
    };
    for (const Case& c : cases) {
        // A new form for each case, so reminders and play counts start from zero.
        start(c.ownDown, c.groupDown);
        if (std::string_view(c.kind) == "own")
            addDue("Budget", {"MGR", "Anna"});
        else
            addDue("Budget", {"Anna"});
        alert(1);
        const std::string what = std::string(c.kind) + (c.ownDown ? " own down" : " own up") +
                                 (c.groupDown ? " group down" : " group up");
        EXPECT_EQ(listed(), c.shown ? QStringList{"Budget"} : QStringList()) << what;
        // The sound follows the window: one play, as PlayTimes is 1, or none for a hidden
        // reminder.
        EXPECT_EQ(form_->players.plays(), c.shown ? 1 : 0) << what;
        // E-mails are queued whatever the toggles say.
        EXPECT_EQ(form_->reminders().mailQueue().rows().size(), 1u) << what;
    }
}

// The one reminder window lists only what the toggles show, and a hidden
// reminder stays due until its toggle goes down.
TEST_F(ManagerReminders, AHiddenGroupReminderAppearsWhenItsToggleGoesDown) {
    start(true, false);
    addDue("Group review", {"Anna"});
    addDue("Own call", {"MGR"});
    alert(2);
    EXPECT_EQ(listed(), QStringList{"Own call"});
    auto* window = dynamic_cast<TSchedulerReminderForm*>(engine().ReminderWindow());
    // The title counts the listed reminders, not the two the engine holds.
    EXPECT_EQ(window->windowTitle(), "1 Reminder");

    // A click takes effect on the open window at once and also writes the toggle's state to the
    // settings file.
    form_->ribbon().button("BarButton88")->click();
    EXPECT_EQ(listed(), (QStringList{"Own call", "Group review"}));
    EXPECT_EQ(ReadManagerSettings("kelmoManagerV.ini").myRWin, "y");

    form_->ribbon().button("BarButton89")->click();
    EXPECT_EQ(listed(), QStringList{"Group review"});
    // Acts on the listed reminders alone, and at this moment that is "Group review".
    window->dismissAll();
    // The dismissed reminder leaves at the store's refresh; the own one,
    // hidden meanwhile, is not dismissed with it.
    test::runEvents(300);
    EXPECT_FALSE(engine().IsReminderWindowShown());
    // The one left is "Own call", which comes back into the window when its toggle goes down
    // again.
    EXPECT_EQ(engine().Count(), 1);
    form_->ribbon().button("BarButton89")->click();
    EXPECT_EQ(listed(), QStringList{"Own call"});
}

TEST_F(ManagerReminders, OnlyTheManagersMailServerIsQueued) {
    start(true, true);
    // Both events belong to Anna and both are due; they differ in caption and in the server their
    // mail goes through, and the server decides on the queue.
    const TSchedulerEvent* manager = addDue("Sent by the manager", {"Anna"});
    addDue("Sent by Anna", {"Anna"}, kUserMailServer);
    alert(2);
    EXPECT_EQ(form_->reminders().mailQueue().rows(), std::vector<int>{queueId(*manager)});
}

TEST_F(ManagerReminders, ReminderSoundSavesIntoTheManagersSettingsFile) {
    start(true, false);
    test::DrivingAskService asked;
    // Prepared before the click below opens the dialog. The 1 expected in the spin box is the
    // PlayTimes written in SetUp, which shows that the dialog reads the manager's file as well as
    // saving to it.
    asked.drive([](QDialog& dialog) {
        auto& form = static_cast<TForm3&>(dialog);
        EXPECT_EQ(form.SpinEdit1->value(), 1);
        form.SpinEdit1->setValue(4);
        form.btnSave2->click();
        // The save button has already set the result, which is passed on unchanged.
        return dialog.result();
    });
    form_->ribbon().button("BarButton87")->click();
    const ProfileFile file("kelmoManagerV.ini");
    // SetUp wrote no "Sound" key, so this value can only come from the save.
    EXPECT_EQ(file.readString("ReminderSound", "Sound", ""), "Yes");
    EXPECT_EQ(file.readString("ReminderSound", "PlayTimes", ""), "4");
    EXPECT_FALSE(QFile::exists("kelmoUserV.ini"));
    EXPECT_EQ(form_->ribbon().button("BarButton75"), nullptr);
}

} // namespace
} // namespace kelmo
