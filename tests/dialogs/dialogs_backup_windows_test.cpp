// The Backup and Restore windows offscreen, with a scripted ask service and
// the main window faked.
#include "calendar-store/core/event.h"
#include "dialogs/form10_backup.h"
#include "dialogs/form11_restore.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "platform/widgets/frame_animator.h"
#include "tests/support/fake_window_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// The constructor calls created() first and showFolder() second, pointing the window at a
// temporary folder of its own, so the backups a test makes go away with the fixture.
class BackupWindow : public testing::Test {
protected:
    BackupWindow() {
        window_.created();
        window_.showFolder(backupFolder_.path());
    }
    // Button1 refuses an empty calendar, so a test that needs a backup to be tried calls this
    // before the click.
    void addEvent() {
        TSchedulerEvent* event = fake_.calendar.createEvent();
        event->SetCaption("Dentist");
        event->SetStart(39699.375);
        event->SetFinish(39699.4);
        fake_.calendar.PostEvents();
    }
    // Reads the settings file anew on each call instead of asking the window, so a test sees what
    // Save really wrote. The fallback "<missing>" keeps an absent key from passing for a stored
    // value.
    std::string settings(const char* key) const {
        return ProfileFile((fake_.folder() + fake_.settingsFile).toStdString())
            .readString("Backup", key, "<missing>");
    }
    // The day in the name is fixed, so these tests hold only while the window takes that day as
    // today, whatever the real clock says.
    QString todaysFile() const { return backupFolder_.path() + "/KelmoCalendar_9-8-2008.bcf"; }

    // The ask service is never handed to the window, yet it catches its questions, so it has to be
    // alive whenever a button is clicked. Members are destroyed in reverse order, which ends the
    // window before the folder and the context it works with.
    ScriptedAskService asked_;
    FakeWindowContext fake_;
    QTemporaryDir backupFolder_;
    TForm10 window_{fake_.context()};
};

TEST_F(BackupWindow, ShowsTheDesignedValuesAndAnimatesWhileShownWithTheBoxTicked) {
    EXPECT_TRUE(window_.CheckBox1->isChecked());
    EXPECT_EQ(window_.SpinEdit1->value(), 20);
    EXPECT_EQ(window_.SpinEdit1->minimum(), 10);
    EXPECT_EQ(window_.SpinEdit1->maximum(), 60);
    EXPECT_EQ(window_.SpinEdit1->singleStep(), 10);
    // The range of 10 to 60 in steps of 10 gives six values. A read-only field keeps typing from
    // putting a number such as 15 between them.
    EXPECT_TRUE(window_.SpinEdit1->findChild<QLineEdit*>()->isReadOnly());
    EXPECT_EQ(window_.SpinEdit2->value(), 7);
    EXPECT_EQ(window_.SpinEdit2->minimum(), 1);
    EXPECT_EQ(window_.SpinEdit2->maximum(), 90);
    // The animation needs both a visible window and a ticked box. The box is ticked here, so only
    // the hidden window holds it back; the later steps take away one condition at a time.
    EXPECT_FALSE(window_.GIFAnimator1->animating()) << "hidden";
    window_.show();
    EXPECT_TRUE(window_.GIFAnimator1->animating());
    window_.CheckBox1->setChecked(false);
    EXPECT_FALSE(window_.GIFAnimator1->animating());
    window_.CheckBox1->setChecked(true);
    EXPECT_TRUE(window_.GIFAnimator1->animating());
    window_.hide();
    EXPECT_FALSE(window_.GIFAnimator1->animating());
    EXPECT_EQ(window_.ButtonEdit1->text(), todaysFile());
}

TEST_F(BackupWindow, BackupNowOfAnEmptyCalendarWarnsAndLeavesTheLabelsHidden) {
    window_.Button1->click();
    // ASSERT ends the test here when no message came, because the lines below index the list.
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages()[0].caption, "Backup");
    EXPECT_EQ(asked_.messages()[0].text, "Sorry! Cannot backup, because KelmoCalendar is empty...");
    EXPECT_EQ(asked_.messages()[0].icon, AskIcon::Warning);
    // The window is never shown in this test, so isVisible() would be false for every label.
    // isHidden() tells whether the label itself is hidden.
    EXPECT_TRUE(window_.TextLabel6->isHidden());
    EXPECT_TRUE(window_.TextLabel7->isHidden());
    EXPECT_TRUE(fake_.backups.empty());
}

TEST_F(BackupWindow, BackupNowWritesTheFileShowsTheResultAndRemovesOldBackups) {
    addEvent();
    const std::string old = backupFolder_.path().toStdString() + "/KelmoCalendar_8-1-2008.bcf";
    // The stream is a temporary that closes at the end of the statement. The write time has to be
    // set after that, since writing would renew it.
    std::ofstream(old) << "old";
    const std::chrono::sys_seconds first{
        std::chrono::sys_days{std::chrono::year(2008) / std::chrono::August / 1}};
    // File times may count from another epoch than the system clock, hence from_sys. The name and
    // the write time agree on the day: from 8-1 to 9-8 is 38 days, past the limit of 30 set below,
    // so the file has to go.
    std::filesystem::last_write_time(old, std::chrono::file_clock::from_sys(first));
    window_.SpinEdit2->setValue(30);
    window_.Button1->click();
    EXPECT_TRUE(asked_.messages().isEmpty());
    // Comparing the whole list also proves that one click makes exactly one backup.
    EXPECT_EQ(fake_.backups, std::vector<std::string>{todaysFile().toStdString()});
    EXPECT_FALSE(window_.TextLabel6->isHidden());
    EXPECT_FALSE(window_.TextLabel6->text().isEmpty());
    EXPECT_EQ(window_.TextLabel7->text(), "The backup copy was created successfully.");
    EXPECT_FALSE(std::filesystem::exists(old));
}

TEST_F(BackupWindow, AFailedBackupNowShowsTheErrorKeepsTheLabelsAndRemovesNothing) {
    addEvent();
    const std::string old = backupFolder_.path().toStdString() + "/KelmoCalendar_8-1-2000.bcf";
    std::ofstream(old) << "old";
    const std::chrono::sys_seconds newYear{std::chrono::sys_days{std::chrono::year(2000) / 1 / 1}};
    // Both the name and the write time are years older than the designed limit of 7 days. A
    // cleanup would take this file, so its survival shows that a failed backup skips the cleanup.
    std::filesystem::last_write_time(old, std::chrono::file_clock::from_sys(newYear));
    fake_.refuseBackup = true;
    window_.Button1->click();
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages()[0].icon, AskIcon::Error);
    EXPECT_EQ(asked_.messages()[0].text, "Cannot create file " + todaysFile());
    EXPECT_TRUE(window_.TextLabel6->isHidden());
    EXPECT_TRUE(std::filesystem::exists(old));
}

TEST_F(BackupWindow, AFolderPickedWithATrailingSeparatorIsSavedWithoutIt) {
    // The answer has to be scripted before the click, because the click asks at once.
    asked_.chooseFolder(backupFolder_.path() + "/");
    window_.ChooseFolder->click();
    ASSERT_EQ(asked_.folderDialogs().size(), 1);
    // The dialog starts in the folder shown before the choice, which here is the same folder
    // without the separator.
    EXPECT_EQ(asked_.folderDialogs()[0].folder, backupFolder_.path());
    EXPECT_EQ(window_.ShellComboBox1->text(), backupFolder_.path());
    EXPECT_EQ(window_.ButtonEdit1->text(), todaysFile());
    window_.btnSave2->click();
    EXPECT_EQ(window_.result(), QDialog::Accepted);
    EXPECT_EQ(settings("Folder"), backupFolder_.path().toStdString());

    asked_.chooseFolder(std::nullopt); // cancelled: the folder stays
    window_.ChooseFolder->click();
    EXPECT_EQ(window_.ButtonEdit1->text(), todaysFile());

    // The root is the exception to the stripping: without its only slash the path would be empty,
    // and with a second one the file name would begin with two.
    window_.showFolder("/");
    EXPECT_EQ(window_.ButtonEdit1->text(), "/KelmoCalendar_9-8-2008.bcf");
    window_.btnSave2->click();
    EXPECT_EQ(settings("Folder"), "/");
}

TEST_F(BackupWindow, SaveWithTheBoxClearedWritesAutoNoAndBothSpins) {
    window_.CheckBox1->setChecked(false);
    // Two steps of 10 from the designed 20 give the 40 expected below.
    window_.SpinEdit1->stepBy(2);
    window_.SpinEdit2->setValue(14);
    window_.btnSave2->click();
    const std::string file = (fake_.folder() + fake_.settingsFile).toStdString();
    // The whole list is compared, so a further key or another order fails too. Folder is among the
    // keys although the test never touches it.
    EXPECT_EQ(ProfileFile(file).readSection("Backup"),
              (std::vector<std::string>{"Auto", "AutoRun", "Folder", "Remove"}));
    EXPECT_EQ(settings("Auto"), "No");
    EXPECT_EQ(settings("AutoRun"), "40");
    EXPECT_EQ(settings("Remove"), "14");
}

TEST_F(BackupWindow, SaveWritesTheSettingsFileOfTheProgram) {
    // The window already exists at this point, so the name has to be asked for when Save is
    // pressed and not kept from construction.
    fake_.settingsFile = "kelmoManagerV.ini";
    window_.btnSave2->click();
    EXPECT_EQ(settings("Auto"), "Yes");
    EXPECT_FALSE(QFileInfo::exists(fake_.folder() + "kelmoUserV.ini"));
}

TEST_F(BackupWindow, ASettingsFileThatCannotBeWrittenIsShownAndTheWindowClosesWithOk) {
    // A folder of that name makes the write fail without any change to permissions.
    QDir(fake_.folder()).mkdir(fake_.settingsFile); // a folder where the file should be
    window_.btnSave2->click();
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages()[0].icon, AskIcon::Error);
    EXPECT_EQ(window_.result(), QDialog::Accepted);
}

TEST_F(BackupWindow, CancelWritesNothingAndKeepsABackupMadeBefore) {
    addEvent();
    window_.Button1->click();
    window_.BtnCancel1->click();
    EXPECT_EQ(window_.result(), QDialog::Rejected);
    // Cancel drops the settings only. The backup was complete when Button1 returned, so closing
    // the window does not undo it.
    EXPECT_FALSE(QFileInfo::exists(fake_.folder() + fake_.settingsFile));
    EXPECT_TRUE(QFileInfo::exists(todaysFile()));
}

class RestoreWindow : public testing::Test {
protected:
    RestoreWindow() { window_.created(); }

    ScriptedAskService asked_;
    FakeWindowContext fake_;
    TForm11 window_{fake_.context()};
};

TEST_F(RestoreWindow, TheEllipsisAsksForABackupThatNeedNotExist) {
    EXPECT_TRUE(window_.ButtonEdit1->text().isEmpty());
    EXPECT_TRUE(window_.ButtonEdit1->isReadOnly());
    EXPECT_FALSE(window_.GIFAnimator1->animating()) << "hidden";
    window_.show();
    EXPECT_TRUE(window_.GIFAnimator1->animating());
    // No events are processed between show() and this check, so 2 is the frame the animation
    // starts from, not one it has reached by running.
    EXPECT_EQ(window_.GIFAnimator1->currentFrame(), 2);
    window_.hide();
    EXPECT_FALSE(window_.GIFAnimator1->animating());
    window_.RestoreDialogInitialDir = "/srv/backups";
    // No such file is created. The window only takes over the path, which is why the request must
    // not demand an existing file.
    asked_.chooseFile("/srv/backups/typed.bcf");
    window_.ButtonEdit1Ellipsis->click();
    ASSERT_EQ(asked_.fileDialogs().size(), 1);
    const FileDialogRequest& request = asked_.fileDialogs()[0];
    EXPECT_EQ(request.folder, "/srv/backups");
    EXPECT_EQ(request.filter, "Backup Calendar file (*.bcf)");
    EXPECT_EQ(request.defaultSuffix, "bcf");
    EXPECT_FALSE(request.mustExist);
    EXPECT_EQ(window_.ButtonEdit1->text(), "/srv/backups/typed.bcf");

    // nullopt plays a cancelled dialog, and the path chosen before has to stay.
    asked_.chooseFile(std::nullopt);
    window_.ButtonEdit1Ellipsis->click();
    EXPECT_EQ(window_.ButtonEdit1->text(), "/srv/backups/typed.bcf");
}

TEST_F(RestoreWindow, RestoreClosesWithOkAndCancelWithCancel) {
    // No file has been chosen, and the window still closes with OK. A caller therefore cannot take
    // Accepted as proof that the field holds a path.
    window_.btnSave2->click();
    EXPECT_EQ(window_.result(), QDialog::Accepted);
    window_.BtnCancel1->click();
    EXPECT_EQ(window_.result(), QDialog::Rejected);
}

// Pictures of both windows for people to look at; only when
// KELMO_SCREENSHOT_DIR names a folder.
TEST(BackupWindowScreenshots, BackupAfterBackupNowAndRestoreWithAFile) {
    // An unset variable and an empty one both give an empty string, so either skips the test.
    const QString folder = qEnvironmentVariable("KELMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KELMO_SCREENSHOT_DIR not set";
    QDir().mkpath(folder);
    ScriptedAskService asked;
    FakeWindowContext fake;
    TSchedulerEvent* event = fake.calendar.createEvent();
    event->SetStart(39699.375);
    event->SetFinish(39699.4);
    fake.calendar.PostEvents();
    QTemporaryDir backups;
    TForm10 backup(fake.context());
    backup.created();
    backup.showFolder(backups.path());
    // Clicked before the window is shown, so that the result labels are already in the picture.
    backup.Button1->click();
    backup.show();
    // Lets pending layout and paint events run, as no event loop does so here; the picture is
    // taken after that.
    QApplication::processEvents();
    backup.grab().save(folder + "/dialogs_backup.png");
    TForm11 restore(fake.context());
    restore.created();
    restore.ButtonEdit2->setText(backups.path());
    restore.ButtonEdit1->setText(backups.path() + "/KelmoCalendar_9-1-2008.bcf");
    restore.show();
    QApplication::processEvents();
    restore.grab().save(folder + "/dialogs_restore.png");
}

} // namespace
