// "Backup" and "Restore" of the user program's main window: the ribbon's tab,
// and the restore of the personal calendar with what follows it.
#include "calendar-store/resources/resources.h"
#include "dialogs/form11_restore.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/backup_files.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/presence/presence.h"
#include "tests/shared-app/backup_test_support.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QFileInfo>
#include <QLineEdit>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Drives the backup and restore commands of the main window, with the answers to its modal windows
// scripted beforehand. SetUp fills the personal calendar and clears the modified flag, so that
// what a restore changes stands out. A restore test writes a file, registers it as the choice in
// the restore window and then calls the command, in that order, because the window opens and is
// answered inside the call. The results are read from the storage, the file name, the edit flag
// and the upload timer.
const QHostAddress kManager("10.213.0.2");

class AppBackupTest : public testing::Test {
protected:
    void SetUp() override {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
        addSeriesWithExceptions(form_.Storage, "WS07");
        form_.CurrentFile = folder_.path().toStdString() + "/mine.kcf";
        // Cleared after the series is added, so that a later modified() speaks of the restore and
        // not of this preparation.
        form_.edits().setModified(false);
    }
    void goOnline() {
        form_.port.deliver("MANAGER", kManager);
        form_.port.deliver("O!M", kManager);
        form_.presence().age();
        ASSERT_TRUE(form_.Online());
    }
    // A backup of another calendar: the own resource, hidden, and a meeting.
    std::string writeBackup(const char* name) {
        const std::string file = folder_.path().toStdString() + "/BACKUP/" + name;
        std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
        InUpdate(*store, [&] {
            // Hidden on purpose: the online test checks that the visibility comes back from the
            // file.
            AddNamedResource(*store, "WS07")->SetVisible(false);
            TSchedulerEvent* meeting = store->createEvent();
            meeting->SetCaption("restored meeting");
            meeting->SetStart(kFirstMonday + 1 + 10.0 / 24);
            meeting->SetFinish(kFirstMonday + 1 + 11.0 / 24);
            meeting->SetResourceID(Variant("WS07"));
            meeting->Post();
        });
        WriteCalendarFile(file, *store, 2, true);
        return file;
    }
    void chooseInRestoreWindow(const std::string& file) {
        // The handler runs later, when the command opens the window, so it holds its own copy of
        // the path. The cast to a reference throws std::bad_cast if another kind of dialog
        // appears.
        asked_.workModal([file](QDialog& dialog) {
            dynamic_cast<TForm11&>(dialog).ButtonEdit1->setText(QString::fromStdString(file));
            return int(QDialog::Accepted);
        });
    }
    QStringList messages() const {
        QStringList texts;
        for (const AskMessage& message : asked_.messages())
            texts << message.text;
        return texts;
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedForm form_;
};

TEST_F(AppBackupTest, TheBackupTabHoldsBothCommands) {
    RibbonTab* tab = form_.ribbon().tab("Backup");
    ASSERT_NE(tab, nullptr);
    RibbonGroup* group = tab->findChild<RibbonGroup*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->caption(), "Backup Options");
    EXPECT_EQ(form_.ribbon().button("BarLargeButton29")->text(), "Backup");
    EXPECT_EQ(form_.ribbon().button("BarLargeButton30")->text(), "Restore");
    asked_.closeModal(QDialog::Rejected);
    form_.ribbon().button("BarLargeButton29")->click();
    EXPECT_EQ(asked_.modalWindows(), QStringList{"Backup"});
}

TEST_F(AppBackupTest, TheTimerBacksUpThePersonalCalendar) {
    form_.AutoBackupTimer->setInterval(1);
    const QString today = QString::fromStdString(backupFileName(QDate::currentDate()));
    // waitUntil runs the event loop, which lets the timer fire; after 5000 ms without the file it
    // gives up and the test fails.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists("BACKUP/" + today); }));
}

TEST_F(AppBackupTest, ARestoreOnlineReplacesTheCalendarAndUploadsIt) {
    goOnline();
    const std::string file = writeBackup("KelmoCalendar_9-1-2008.bcf");
    chooseInRestoreWindow(file);
    form_.BarButton104Click();
    EXPECT_EQ(messages(), QStringList{"The current calendar was restored successfully."});
    ASSERT_EQ(form_.Storage.GetEventCount(), 1);
    EXPECT_EQ(form_.Storage.GetEvent(0)->Caption(), "restored meeting");
    ASSERT_EQ(form_.Storage.GetResourceCount(), 1);
    EXPECT_FALSE(form_.Storage.Resources().Items().GetItem(0)->Visible());
    EXPECT_EQ(form_.documentName(), "WS07");
    // The restored calendar belongs to no open file, so the path set in SetUp must be gone;
    // documentName() is then the bare name.
    EXPECT_EQ(form_.CurrentFile, "");
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.uploadTimer()->running());
}

TEST_F(AppBackupTest, ARestoreOfflineUploadsNothing) {
    chooseInRestoreWindow(writeBackup("KelmoCalendar_9-1-2008.bcf"));
    form_.BarButton104Click();
    EXPECT_EQ(form_.Storage.GetEventCount(), 1);
    EXPECT_FALSE(form_.uploadTimer()->enabled());
}

TEST_F(AppBackupTest, ADamagedBackupChangesNothing) {
    goOnline();
    // Going online may leave the timer on; switched off here, it can be enabled at the end just by
    // the restore.
    form_.uploadTimer()->setEnabled(false);
    const auto before = shownEvents(form_.Storage);
    const std::string file = folder_.path().toStdString() + "/BACKUP/KelmoCalendar_9-2-2008.bcf";
    // 400 bytes of 0x7F come first, followed by a readable section. The temporary stream closes at
    // the end of the statement, so the file is complete before the restore opens it.
    std::ofstream(file, std::ios::binary)
        << std::string(400, '\x7f') << "[EventPresence]\r\nEvents=Yes\r\n";
    chooseInRestoreWindow(file);
    EXPECT_ANY_THROW(form_.BarButton104Click());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(shownEvents(form_.Storage), before);
    EXPECT_EQ(form_.CurrentFile, folder_.path().toStdString() + "/mine.kcf");
    EXPECT_FALSE(form_.edits().modified());
    EXPECT_FALSE(form_.uploadTimer()->enabled());
}

} // namespace
