// The Reminder Sound Options window, offscreen, with players that make no sound.
#include "dialogs/form3_reminder_sound.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/whole_file.h"
#include "platform/widgets/arrow_spin_edit.h"
#include "platform/widgets/button_edit.h"
#include "tests/support/fake_window_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

class ReminderSoundWindow : public ::testing::Test {
protected:
    // The settings file is found by its bare name, so the current folder is moved to a temporary
    // one. That folder belongs to the whole process, hence the old one is kept for TearDown(),
    // which runs before folder_ is deleted. Four bytes are enough for the sound file, as the
    // player only pretends to play.
    void SetUp() override {
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
        writeFileAtomically("ding.wav", "RIFF");
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    QString file(const char* name) const { return folder_.filePath(name); }
    // Throws while no player has been made, so call it only after a click on Button1 that started
    // a play.
    test::FakeMediaPlayer& player() { return *program_.players.made().at(0); }
    // Play and Stop are never enabled together, so one flag describes both.
    void expectPlaying(bool playing) {
        EXPECT_EQ(form_.Button1->isEnabled(), !playing);
        EXPECT_EQ(form_.Button2->isEnabled(), playing);
    }

    QTemporaryDir folder_;
    QString previous_;
    ScriptedAskService asked_;
    test::FakeWindowContext program_;
    TForm3 form_{program_.context()};
};

TEST_F(ReminderSoundWindow, ShowsTheDesignedTextsAndStates) {
    EXPECT_EQ(form_.windowTitle(), "Reminder Sound Options ");
    EXPECT_EQ(form_.CheckBox1->text(), " Reminder sound");
    EXPECT_TRUE(form_.CheckBox1->isChecked());
    EXPECT_EQ(form_.TextLabel1->text(), "Sound file (*.wav, *.mp3, *.mid)");
    EXPECT_EQ(form_.TextLabel2->text(), "Play:");
    EXPECT_EQ(form_.TextLabel3->text(), "times");
    EXPECT_EQ(form_.SpinEdit1->value(), 1);
    EXPECT_EQ(form_.ButtonEdit1->text(), "");
    EXPECT_TRUE(form_.btnSave2->isDefault());
    expectPlaying(false);
}

// Sound is "Yes" only for a checked box and a file that exists; the count
// and the path are written as they stand, in this order.
TEST_F(ReminderSoundWindow, SaveWritesSoundPlayTimesAndPathInOrder) {
    struct Case {
        bool checked;
        const char* file;
        int plays;
        const char* sound;
    } cases[] = {
        {true, "missing.wav", 3, "No"},
        {false, "ding.wav", 1, "No"},
        {true, "ding.wav", 1000, "Yes"},
    };
    for (const Case& c : cases) {
        // Each case has a new window, but the settings file of the case before is still there. The
        // exact comparison shows that its values are replaced and not added to.
        test::FakeWindowContext program;
        TForm3 form(program.context());
        form.CheckBox1->setChecked(c.checked);
        form.ButtonEdit1->setText(file(c.file));
        form.SpinEdit1->setValue(c.plays);
        form.btnSave2->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const std::string expected = "[ReminderSound]\r\nSound=" + std::string(c.sound) +
                                     "\r\nPlayTimes=" + std::to_string(c.plays) +
                                     "\r\nPath=" + file(c.file).toStdString() + "\r\n";
        // A missing file becomes an empty text and fails the comparison with a readable message.
        EXPECT_EQ(readWholeFile("kelmoUserV.ini").value_or(""), expected) << c.file;
    }
}

TEST_F(ReminderSoundWindow, CancelWritesNothing) {
    form_.BtnCancel1->click();
    EXPECT_EQ(form_.result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists("kelmoUserV.ini"));
}

TEST_F(ReminderSoundWindow, TheEllipsisChoosesTheFileByItsFullPath) {
    // Two answers are lined up and used in order: the first click gets the path, the second a
    // cancelled dialog.
    asked_.chooseFile(file("ding.wav"));
    asked_.chooseFile(std::nullopt);
    form_.ButtonEdit1->button()->click();
    EXPECT_EQ(form_.ButtonEdit1->text(), file("ding.wav"));
    EXPECT_EQ(asked_.fileDialogs().at(0).filter, "*.wav;*.mp3;*.mid (*.wav *.mp3 *.mid)");
    form_.ButtonEdit1->button()->click(); // cancelled
    EXPECT_EQ(form_.ButtonEdit1->text(), file("ding.wav"));
    EXPECT_TRUE(form_.ButtonEdit1->field()->isReadOnly());
}

TEST_F(ReminderSoundWindow, PlaysTheChosenNumberOfTimesThenPlayIsEnabled) {
    form_.ButtonEdit1->setText(file("ding.wav"));
    form_.SpinEdit1->setValue(3);
    form_.Button1->click();
    expectPlaying(true);
    // Counts the plays still to come after the running one: 3 - 1 = 2.
    EXPECT_EQ(TForm3::testPlaysLeft(), 2);
    EXPECT_EQ(player().endAllPlays(), 3);
    expectPlaying(false);
    EXPECT_EQ(TForm3::testPlaysLeft(), 0);
    const QString open = "open " + file("ding.wav");
    // The file is opened and closed anew for each play, not rewound.
    EXPECT_EQ(player().calls,
              QStringList({open, "play", "close", open, "play", "close", open, "play", "close"}));
}

TEST_F(ReminderSoundWindow, StopDuringTheSecondPlayEndsTheTestAtOnce) {
    form_.ButtonEdit1->setText(file("ding.wav"));
    form_.SpinEdit1->setValue(3);
    form_.Button1->click();
    // Ending the first play starts the second without a click, which leaves the player busy for
    // Stop.
    player().endPlay();
    ASSERT_TRUE(player().playing);
    form_.Button2->click();
    expectPlaying(false);
    EXPECT_FALSE(player().playing);
    EXPECT_EQ(TForm3::testPlaysLeft(), 0);
    // An end report that still comes plays nothing more.
    player().endPlay();
    // The finished play and the interrupted one; the third never starts.
    EXPECT_EQ(player().plays, 2);
    expectPlaying(false);
}

// On Linux every .mid file takes this road: no decoder plays it.
TEST_F(ReminderSoundWindow, AFileThePlayerCannotPlayEndsTheTest) {
    form_.ButtonEdit1->setText(file("ding.wav"));
    form_.SpinEdit1->setValue(3);
    form_.Button1->click();
    // Two plays were still to come, but a failure ends them all instead of trying again, and the
    // file is closed.
    player().fail();
    expectPlaying(false);
    EXPECT_EQ(player().plays, 1);
    EXPECT_EQ(player().calls.last(), "close");
}

TEST_F(ReminderSoundWindow, PlayWithoutAnExistingFileDoesNothing) {
    form_.ButtonEdit1->setText(file("missing.wav"));
    form_.Button1->click();
    expectPlaying(false);
    // The file is checked before a player is made, so nothing has to be cleaned up.
    EXPECT_TRUE(program_.players.made().empty());
}

// Only the arrows change the number: by one, and by two with the page keys.
TEST_F(ReminderSoundWindow, TheNumberOfPlaysStaysWithinOneToAThousand) {
    ArrowSpinEdit& spin = *form_.SpinEdit1;
    // The event goes straight to the spin box, so the test needs neither a shown window nor the
    // keyboard focus.
    const auto press = [&spin](int key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&spin, &event);
    };
    spin.stepDown();
    EXPECT_EQ(spin.value(), 1);
    press(Qt::Key_PageUp);
    EXPECT_EQ(spin.value(), 3);
    press(Qt::Key_Up);
    EXPECT_EQ(spin.value(), 4);
    // A typed digit is ignored; otherwise the value would have become 7 or 47.
    press(Qt::Key_7, "7");
    EXPECT_EQ(spin.value(), 4);
    spin.setValue(999);
    // 999 + 2 would be 1001, so the step stops at the limit instead of being refused.
    press(Qt::Key_PageUp);
    EXPECT_EQ(spin.value(), 1000);
    spin.stepUp();
    EXPECT_EQ(spin.value(), 1000);
    // Values set by code are held to the range as well: -5 becomes 1.
    spin.setValue(-5);
    EXPECT_EQ(spin.value(), 1);
}

} // namespace
} // namespace kelmo
