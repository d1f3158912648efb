// The manager's "Backup" and "Restore": the group calendar restored with the
// users' rights kept and published while serving, and the manager's own keys
// saved after "Backup".
#include "dialogs/form10_backup.h"
#include "dialogs/form11_restore.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/backup_files.h"
#include "platform/files/profile_file.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/backup/backup_commands.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/shared-app/backup_test_support.h"
#include "tests/support/wait_until.h"

#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Sends the "Backup" and "Restore" commands through a manager form whose timers were not started
// at load, with their dialogs answered by a scripted ask service. The setup registers two users,
// gives each a right that differs from the default, then resets the traces of registration, so
// that what a test finds afterwards was caused by its own command. A restore test builds a backup
// file from a second storage, feeds its name to the dialog, and compares the form's storage with
// that second one. The backup must therefore be built before the restore, and building twice in
// one test would add to the same storage.
class ManagerBackupTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        form_.hear("ANNA", "10.213.0.2");
        form_.hear("BERT", "10.213.0.3");
        // Rows 1 and 2 are ANNA and BERT, behind the manager's own row 0. One changed column each
        // gives "ANNA,Read,Yes" and "BERT,Write,No", so a mix-up of rows or columns shows in the
        // table.
        form_.rights().setValue(1, RightsModel::kRightsColumn, "Read");
        form_.rights().setValue(2, RightsModel::kShowColumn, "No");
        form_.broadcasts.clear();
        // Registering ANNA and BERT switched this timer on. It is off from here, so a test that
        // finds it enabled knows that the command asked for a publication.
        form_.exchange().CalendarPeredacha->setEnabled(false);
        // A current file and a running autosave are given so that a restore has something to
        // reset, and a failed restore something to leave alone.
        form_.CurrentFile = (folder_.path() + "/group.kcf").toStdString();
        form_.autoSaveEdit()->setEnabled(true);
        form_.autoSaveTimer()->setEnabled(true);
        form_.edits().setModified(false);
    }
    // A backup as the automatic backup writes it, without Rt or SW: the
    // resources, and a series with exceptions of the last one.
    std::string backupOf(const std::vector<std::string>& resources) {
        const std::string file =
            (folder_.path() + "/BACKUP/KelmoCalendar_9-1-2008.bcf").toStdString();
        InUpdate(*backedUp_, [&] {
            for (const std::string& name : resources)
                AddNamedResource(*backedUp_, name);
        });
        // The list of resources must not be empty, because back() needs a last element.
        addSeriesWithExceptions(*backedUp_, resources.back());
        WriteCalendarFile(file, *backedUp_, 2, true);
        return file;
    }
    void restore(const std::string& file) {
        // The answer is registered before the click, because the click opens the dialog and needs
        // it there. The cast to a reference throws if another dialog appears, so a wrong window
        // cannot be filled in by mistake.
        asked_.workModal([file](QDialog& dialog) {
            dynamic_cast<TForm11&>(dialog).ButtonEdit1->setText(QString::fromStdString(file));
            return int(QDialog::Accepted);
        });
        form_.ribbon().button("BarLargeButton30")->click();
    }
    QStringList messages() const {
        QStringList texts;
        for (const AskMessage& message : asked_.messages())
            texts << message.text;
        return texts;
    }

    // The order of these members matters: the folder and the ask service exist before the form is
    // built and are destroyed after it.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
    std::unique_ptr<TSchedulerStorage> backedUp_ = MakeProgramStore();
};

TEST_F(ManagerBackupTest, ARestoreWhileServingKeepsTheRightsAndPublishes) {
    ASSERT_TRUE(form_.Serving());
    // Set by hand so that the expectation below proves that the restore clears it.
    form_.exchange().MergePublishFlag = true;
    restore(backupOf({"MGR", "ANNA", "BERT", "CARL"}));
    EXPECT_EQ(messages(), QStringList{"The current calendar was restored successfully."});
    EXPECT_EQ(shownEvents(form_.Storage), shownEvents(*backedUp_));
    EXPECT_EQ(eventsOf(form_.Storage), eventsOf(*backedUp_));
    EXPECT_EQ(form_.Storage.GetEventCount(), 4) << "pattern, deleted and moved occurrence, single";
    // The backup holds no rights, so they are carried over by name from the old table: ANNA keeps
    // Read and BERT keeps No. CARL had no row before and gets Write and Yes. The order of rows is
    // that of the backup.
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Read,Yes", "BERT,Write,No",
                                        "CARL,Write,Yes"}));
    // The restored calendar is tied to no file: the name is emptied, the calendar counts as
    // modified, and autosave stops together with its edit field.
    EXPECT_EQ(form_.CurrentFile, "");
    EXPECT_EQ(form_.documentName(), "MGR  ");
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_FALSE(form_.autoSaveTimer()->enabled());
    EXPECT_FALSE(form_.autoSaveEdit()->isEnabled());
    EXPECT_FALSE(form_.exchange().MergePublishFlag);
    EXPECT_TRUE(form_.exchange().CalendarPeredacha->enabled());
    // The running timer itself has to fire here. The check that it is enabled stands before the
    // wait, since the timer is switched off again when it publishes.
    ASSERT_TRUE(waitUntil([&] { return form_.broadcasts.contains("Zabiraite"); }));
}

TEST_F(ManagerBackupTest, ABackupWithoutTheOwnResourceAppendsItsRowLast) {
    form_.RadioGroup1->setItemIndex(1);
    // Switched off once more after the change of role, so that the last expectation speaks of the
    // restore alone.
    form_.exchange().CalendarPeredacha->setEnabled(false);
    restore(backupOf({"ANNA", "DORA"}));
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"ANNA", "DORA", "MGR"}));
    // BERT is not in the backup and loses its row, ANNA keeps Read, and the manager's missing row
    // comes back at the end with full rights.
    EXPECT_EQ(tableOf(*form_.tvResources),
              (std::vector<std::string>{"ANNA,Read,Yes", "DORA,Write,Yes", "MGR,Write,Yes"}));
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled())
        << "not serving: nothing is published";
}

TEST_F(ManagerBackupTest, ADamagedBackupChangesNothing) {
    const std::vector<std::string> table = tableOf(*form_.tvResources);
    const std::string file = (folder_.path() + "/BACKUP/KelmoCalendar_9-2-2008.bcf").toStdString();
    // The bytes in front are no calendar, but the text behind them is a well-formed section: a
    // reader that looked only for sections would add CARL. The stream is a temporary, so the file
    // is closed before the restore opens it.
    std::ofstream(file, std::ios::binary)
        << std::string(400, '\x7f') << "[CARL]\r\nVisible=Yes\r\n";
    restore(file);
    ASSERT_FALSE(asked_.messages().isEmpty());
    EXPECT_EQ(asked_.messages().last().icon, AskIcon::Error) << "the reader's error is shown";
    EXPECT_EQ(tableOf(*form_.tvResources), table);
    EXPECT_EQ(resourcesOf(form_.Storage), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
    EXPECT_EQ(form_.CurrentFile, (folder_.path() + "/group.kcf").toStdString());
    EXPECT_TRUE(form_.autoSaveTimer()->enabled());
    EXPECT_TRUE(form_.autoSaveEdit()->isEnabled());
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_FALSE(form_.exchange().CalendarPeredacha->enabled());
    EXPECT_FALSE(messages().contains("The current calendar was restored successfully."));
}

TEST_F(ManagerBackupTest, TheTickBacksUpTheGroupCalendarWithoutRights) {
    addSeriesWithExceptions(form_.Storage, "ANNA");
    // The handler is called directly in place of waiting for its timer.
    form_.AutoBackupTimerTimer();
    const QString today = QString::fromStdString(backupFileName(QDate::currentDate()));
    const CalendarFileReader file((folder_.path() + "/BACKUP/" + today).toStdString());
    EXPECT_EQ(file.ResourceSections(), (std::vector<std::string>{"MGR", "ANNA", "BERT"}));
    // ANNA's Read and BERT's No are set in the form but must not reach the file. BERT is even
    // written with Visible=Yes, although its row says No.
    for (const char* section : {"MGR", "ANNA", "BERT"}) {
        EXPECT_EQ(file.Value(section, "Visible"), "Yes") << section;
        EXPECT_EQ(file.Value(section, "Rt"), "") << section;
        EXPECT_EQ(file.Value(section, "SW"), "") << section;
    }
    EXPECT_EQ(shownEvents(*file.LoadEvents(LoadFallback::WithoutIDD)), shownEvents(form_.Storage));
}

TEST_F(ManagerBackupTest, AfterBackupTheSettingsFileHoldsTheManagersOwnKeys) {
    // Removed first, so that the sections read below can come only from this command.
    QFile::remove("kelmoManagerV.ini");
    asked_.workModal([](QDialog& dialog) {
        auto& window = dynamic_cast<TForm10&>(dialog);
        window.btnSave2->click();
        // The dialog's own result is passed on, so the command goes on as the click on the save
        // button decided.
        return window.result();
    });
    form_.ribbon().button("BarLargeButton29")->click();
    const ProfileFile file("kelmoManagerV.ini");
    EXPECT_EQ(file.readSections(),
              (std::vector<std::string>{"Backup", "AutoSave", "MyRWin", "GroupRWin", "Status"}));
    EXPECT_EQ(file.readString("Status", "Online", ""), "y");
    EXPECT_EQ(file.readString("Backup", "Auto", ""), "Yes");
    // The backup command is shared with the user program, whose settings file must not appear when
    // the manager runs it.
    EXPECT_FALSE(QFile::exists("kelmoUserV.ini"));
    EXPECT_EQ(form_.backup().BackupAuto, "Yes");
}

} // namespace
