// The reminder sound, the e-mail queue and the "Reminder sound..." command,
// without a window, on players that make no sound.
#include "dialogs/form3_reminder_sound.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "platform/widgets/arrow_spin_edit.h"
#include "platform/widgets/button_edit.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "shared-app/reminders/reminder_host.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/support/fake_window_context.h"
#include "tests/user-app/isolated_form.h"

#include <QCheckBox>
#include <gtest/gtest.h>
#include <optional>

namespace kelmo {
namespace {

using Missing = ReminderSound::MissingSettings;

// Answers what the alerts ask of their program. Players come from the window's fake set, so that a
// test can count plays and end them by hand. The window is held by reference and must outlive the
// host.
class FakeHost : public ReminderHost {
public:
    explicit FakeHost(test::FakeWindowContext& window) : window_(window) {}
    // The trailing slash belongs to the answer. The tests write reminder.wav by its bare name and
    // expect its path under folder_, so the current directory has to be that folder.
    QString programFolder() const override { return QDir::currentPath() + '/'; }
    QString settingsFileName() const override { return "kelmoUserV.ini"; }
    std::string emailRemindersOn() const override { return emailOn; }
    std::unique_ptr<MediaPlayer> createMediaPlayer() override { return window_.players.make(); }

    // Tests change this between calls through host_, as the mail queue rows do to switch the
    // e-mails on and off.
    std::string emailOn = "Yes";

private:
    test::FakeWindowContext& window_;
};

class ReminderParts : public ::testing::Test {
protected:
    ReminderParts() {
        auto host = std::make_unique<FakeHost>(window_);
        // The plain pointer has to be taken before the move, which leaves the local unique_ptr
        // empty. It is for changing the fake's answers and does not own the host.
        host_ = host.get();
        alerts_ = std::make_unique<ReminderAlerts>(std::move(host));
    }
    ReminderSound& sound() { return alerts_->sound(); }
    // [ReminderSound] with the keys given; a missing key is left out.
    void writeSettings(const char* sound, std::optional<std::string> playTimes, const char* path) {
        // Starting without the old file matters for a left-out PlayTimes: otherwise the value of
        // the row before would still be there and be read.
        std::filesystem::remove("kelmoUserV.ini");
        ProfileFile file("kelmoUserV.ini");
        file.writeString("ReminderSound", "Sound", sound);
        if (playTimes)
            file.writeString("ReminderSound", "PlayTimes", *playTimes);
        file.writeString("ReminderSound", "Path", path);
    }
    std::string path(const char* name) const { return (folder_.path() + '/' + name).toStdString(); }
    // Plays every play of the alert to its end; answers how many there were.
    int alertAndPlayOut(Missing missing = Missing::PlayOnce) {
        // The play counter runs on through a whole test, so one alert's share is the difference
        // before and after.
        const int before = window_.players.plays();
        alerts_->readSettingsAndPlay(missing);
        // With the sound off or its file gone there may be no player yet, and back() on an empty
        // list is undefined.
        if (!window_.players.made().empty())
            window_.players.made().back()->endAllPlays();
        return window_.players.plays() - before;
    }

    test::ProgramFolder folder_;
    test::FakeWindowContext window_;
    FakeHost* host_;
    // Declared last and so destroyed first, while the window that the host refers to and the
    // program folder still exist.
    std::unique_ptr<ReminderAlerts> alerts_;
};

TEST_F(ReminderParts, PlayTimesDecidesHowOftenTheSoundPlaysBackToBack) {
    writeFileAtomically("ding.wav", "RIFF");
    struct Case {
        const char* what;
        const char* sound;
        std::optional<std::string> playTimes;
        const char* file;
        // Zero in each row, the count a finished run leaves behind. The row without PlayTimes
        // therefore shows that such a leftover zero still gives one play.
        std::int16_t before;
        int plays;
        // Each play takes one off the count as it starts: 3 ends at 0 after three plays, and -2
        // plays once and ends at -3. Where nothing plays, the count read from the settings stays,
        // as the 3 does with the sound off. 32768 does not fit 16 bits and turns into -32768.
        std::int16_t after;
    } cases[] = {
        {"three", "Yes", "3", "ding.wav", 0, 3, 0},
        {"zero", "Yes", "0", "ding.wav", 0, 1, 0},
        {"missing after a finished run", "Yes", std::nullopt, "ding.wav", 0, 1, 0},
        {"empty after a finished run", "", "", "ding.wav", 0, 1, 0},
        {"negative", "Yes", "-2", "ding.wav", 0, 1, -3},
        {"not a number", "Yes", "abc", "ding.wav", 0, 1, 0},
        {"sound off", "No", "3", "ding.wav", 0, 0, 3},
        {"file missing", "Yes", "3", "gone.wav", 0, 0, 3},
        // The count stops at its lowest value instead of turning into the highest.
        {"lowest count", "Yes", "-32768", "ding.wav", 0, 1, -32768},
        {"kept in 16 bits", "Yes", "32768", "ding.wav", 0, 1, -32768},
    };
    for (const Case& c : cases) {
        writeSettings(c.sound, c.playTimes, path(c.file).c_str());
        sound().ReminderPlaysLeft = c.before;
        EXPECT_EQ(alertAndPlayOut(), c.plays) << c.what;
        EXPECT_EQ(sound().ReminderPlaysLeft, c.after) << c.what;
    }
    // The first six calls belong to the first row, with three plays. They show that a repeat
    // closes the file and opens it again rather than playing on in the open one.
    const test::FakeMediaPlayer& player = *window_.players.made().at(0);
    const QString open = "open " + QString::fromStdString(path("ding.wav"));
    EXPECT_EQ(player.calls.mid(0, 6), QStringList({open, "play", "close", open, "play", "close"}));
}

// The two modes differ when reminder.wav is missing too. PlayOnce still switches the sound on and
// sets the count to 1, though nothing plays; PlayDefaultSoundOnce leaves the switch, the count and
// the path as they were.
TEST_F(ReminderParts, WithoutASettingsFileTheDefaultSoundPlaysOnce) {
    struct Case {
        Missing missing;
        bool defaultSound;
        int plays;
        const char* on;
        std::int16_t left;
        std::string path;
    } cases[] = {
        {Missing::PlayOnce, true, 1, "Yes", 0, path("reminder.wav")},
        {Missing::PlayOnce, false, 0, "Yes", 1, "/old/bell.wav"},
        {Missing::PlayDefaultSoundOnce, true, 1, "Yes", 0, path("reminder.wav")},
        {Missing::PlayDefaultSoundOnce, false, 0, "No", 5, "/old/bell.wav"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("reminder.wav");
        if (c.defaultSound)
            writeFileAtomically("reminder.wav", "RIFF");
        // Values that no successful row ends with, so that a field the alert did not touch can be
        // told from one it set.
        sound().ReminderSoundOn = "No";
        sound().ReminderPlaysLeft = 5;
        sound().ReminderSoundPath = "/old/bell.wav";
        EXPECT_EQ(alertAndPlayOut(c.missing), c.plays);
        EXPECT_EQ(sound().ReminderSoundOn, c.on);
        EXPECT_EQ(sound().ReminderPlaysLeft, c.left);
        EXPECT_EQ(sound().ReminderSoundPath, c.path);
    }
}

TEST_F(ReminderParts, ASecondAlertDuringTheRepeatsStartsAgainWithItsCount) {
    writeFileAtomically("ding.wav", "RIFF");
    writeSettings("Yes", "3", path("ding.wav").c_str());
    alerts_->readSettingsAndPlay(Missing::PlayOnce);
    test::FakeMediaPlayer& player = *window_.players.made().at(0);
    // The count went from 3 to 2 with the first play and goes to 1 with this one.
    player.endPlay(); // the second play runs
    writeSettings("Yes", "5", path("ding.wav").c_str());
    alerts_->readSettingsAndPlay(Missing::PlayOnce);
    // Two plays of the first alert and one of the second. The new count of 5 replaces the 1 that
    // was left instead of adding to it, and its first play has already taken one off.
    EXPECT_EQ(player.plays, 3);
    EXPECT_EQ(sound().ReminderPlaysLeft, 4);
    // Five plays end, the running one and the four still due, which makes 2 + 5 = 7 in all.
    EXPECT_EQ(player.endAllPlays(), 5);
    EXPECT_EQ(player.plays, 7);
}

TEST_F(ReminderParts, APlayThatFailsEndsTheRepeats) {
    writeFileAtomically("ding.wav", "RIFF");
    writeSettings("Yes", "3", path("ding.wav").c_str());
    alerts_->readSettingsAndPlay(Missing::PlayOnce);
    test::FakeMediaPlayer& player = *window_.players.made().at(0);
    player.fail();
    EXPECT_EQ(player.plays, 1);
    EXPECT_EQ(player.calls.last(), "close");
    // The two plays still due stay in the count, but none of them is started after the failure.
    EXPECT_EQ(sound().ReminderPlaysLeft, 2);
}

// One row per event, compared by number; each program queues only what its
// own mail server sends.
TEST_F(ReminderParts, TheQueueTakesTheEmailsOfItsOwnMailServerOnce) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    // Makes a posted event with the two fields that the queue decides by. The storage keeps the
    // events in the order of creation, which the index at the end of the test relies on.
    const auto event = [&store](const char* box, std::string_view through) {
        TSchedulerEvent* created = store->createEvent();
        created->SetStart(46000.5);
        created->SetFinish(46000.6);
        created->SetCustomFieldValueByName("FcbEmail", Variant(box));
        created->SetCustomFieldValueByName("FThrough", Variant(std::string(through)));
        created->Post();
        return created;
    };
    struct Case {
        const char* box;
        const char* emailOn;
        std::string_view through;
        std::string_view program;
        bool queued;
    } cases[] = {
        {"True", "Yes", kUserMailServer, kUserMailServer, true},
        {"True", "No", kUserMailServer, kUserMailServer, false},
        {"False", "Yes", kUserMailServer, kUserMailServer, false},
        {"True", "Yes", kManagerMailServer, kUserMailServer, false},
        {"True", "Yes", kManagerMailServer, kManagerMailServer, true},
        {"True", "Yes", kUserMailServer, kManagerMailServer, false},
    };
    ReminderMailQueue& queue = alerts_->mailQueue();
    EXPECT_FALSE(queue.EmailVertushka->enabled());
    EXPECT_EQ(queue.EmailVertushka->interval(), 500);
    for (const Case& c : cases) {
        host_->emailOn = c.emailOn;
        const TSchedulerEvent* queued = event(c.box, c.through);
        alerts_->queueMail(*queued, c.program);
        // The last row can match just when this event was added, as every call makes a new event.
        // The check for empty comes first because back() needs a row.
        EXPECT_EQ(!queue.empty() && queue.rows().back() == queueId(*queued), c.queued)
            << c.box << c.emailOn << c.through << c.program;
    }
    ASSERT_EQ(queue.rows().size(), 2u);

    const TSchedulerEvent* again = event("True", kUserMailServer);
    host_->emailOn = "Yes";
    alerts_->queueMail(*again, kUserMailServer);
    // Switched off by hand, so that the second call has to show both halves: it adds no row for an
    // event already queued, yet starts the timer again.
    queue.EmailVertushka->setEnabled(false);
    alerts_->queueMail(*again, kUserMailServer);
    EXPECT_EQ(queue.rows().size(), 3u);
    EXPECT_TRUE(queue.EmailVertushka->enabled());

    const int first = queue.rows().front();
    queue.remove(first);
    // The second removal finds no such row and must not take the next one instead.
    queue.remove(first);
    // Index 4 is the fifth event of the table, the one that the manager's program queued; the
    // first row was just removed.
    EXPECT_EQ(queue.rows(), (std::vector<int>{queueId(*store->GetEvent(4)), queueId(*again)}));
}

TEST_F(ReminderParts, TheSoundOptionsWindowOpensFilledFromTheSettings) {
    writeFileAtomically("ding.wav", "RIFF");
    struct Case {
        bool settings;
        const char* sound;
        const char* playTimes;
        std::string path;
        bool defaultSound;
        bool checked;
        int plays;
        // A path that is set but leads to no file leaves the field empty even when the default
        // sound exists, as in the last row. The default fills in when no path is set.
        std::string field;
    } cases[] = {
        {false, "", "", "", true, true, 1, path("reminder.wav")},
        {false, "", "", "", false, true, 1, ""},
        {true, "No", "7", path("ding.wav"), false, false, 7, path("ding.wav")},
        {true, "", "", "", true, true, 1, path("reminder.wav")},
        // A count that is no number opens as 1, so that the window can repair it.
        {true, "maybe", "abc", path("gone.wav"), true, true, 1, ""},
    };
    for (const Case& c : cases) {
        // Both files go before each row, so that the row alone decides which of them exist.
        std::filesystem::remove("kelmoUserV.ini");
        std::filesystem::remove("reminder.wav");
        if (c.settings)
            writeSettings(c.sound, std::string(c.playTimes), c.path.c_str());
        if (c.defaultSound)
            writeFileAtomically("reminder.wav", "RIFF");
        test::DrivingAskService asked;
        bool checked = false;
        int plays = 0;
        QString field;
        asked.drive([&](QDialog& dialog) {
            // The cast is unchecked and holds because the sound options are the one dialog opened
            // while this callback is in place.
            auto& form = static_cast<TForm3&>(dialog);
            // The values are copied out here, while the dialog is certain to exist; the checks
            // follow after it has closed.
            checked = form.CheckBox1->isChecked();
            plays = form.SpinEdit1->value();
            field = form.ButtonEdit1->text();
            return int(QDialog::Rejected);
        });
        alerts_->openSoundOptions(window_.context());
        EXPECT_EQ(checked, c.checked) << c.sound;
        EXPECT_EQ(plays, c.plays) << c.playTimes;
        EXPECT_EQ(field.toStdString(), c.field) << c.path;
    }
}

} // namespace
} // namespace kelmo
