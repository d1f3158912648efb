// The backups of the own calendar behind a faked host: the automatic backup's
// tick, the intervals of [Backup] AutoRun, and the "Backup" and "Restore"
// commands with their windows worked by a scripted ask service.
#include "calendar-store/resources/resources.h"
#include "dialogs/form10_backup.h"
#include "dialogs/form11_restore.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "shared-app/backup/backup_commands.h"
#include "shared-app/backup/backup_host.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/settings/settings_file.h"
#include "tests/shared-app/backup_test_support.h"
#include "tests/support/fake_window_context.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace kelmo;
using namespace kelmo::test;
namespace fs = std::filesystem;

namespace {

// The program around BackupCommands, reduced to a store in memory, a temporary folder and a window
// context. Tests set its fields before a command and read afterwards what the command asked of it.
class FakeBackupHost : public BackupHost, public FakeWindowContext {
public:
    MainWindowContext windowContext() override { return context(); }
    bool EventEditing() const override { return editing; }
    // The error is thrown before the file is recorded, so restored lists successful restores
    // alone.
    void RestoreCalendar(const std::string& file) override {
        if (!restoreError.empty())
            throw std::runtime_error(restoreError);
        restored.push_back(file);
    }
    void BackupCommandEnded() override { ++commandsEnded; }

    TSchedulerStorage& ownCalendar() override { return *store; }
    // The 0 means that no number of resources per page is given; the file then holds 2, which the
    // read-back test checks.
    void backupOwnCalendar(const std::string& file) override {
        WriteCalendarFile(file, *store, 0, true);
    }

    // The name is appended without a separator, so folder() has to end with one; path("") is the
    // folder with its closing slash.
    std::string path(const std::string& name) const { return folder().toStdString() + name; }

    bool editing = false;
    // Empty lets RestoreCalendar() succeed; another text becomes the message of the error it
    // throws.
    std::string restoreError;
    std::vector<std::string> restored;
    int commandsEnded = 0;
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
};

std::string bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file last written long ago.
void oldFile(const std::string& path) {
    // The temporary stream is closed at the end of this statement. Were it still open when the
    // time is set, a late write would make the file new again.
    std::ofstream(path) << "old";
    const std::chrono::sys_seconds newYear{std::chrono::sys_days{std::chrono::year(2000) / 1 / 1}};
    fs::last_write_time(path, std::chrono::file_clock::from_sys(newYear));
}

class BackupCommandsTest : public testing::Test {
protected:
    // Starts from the built-in settings, with the automatic backup on. No settings file exists
    // until a test writes one or a command saves one.
    BackupCommandsTest() { backup_.applyDefaults(); }

    // Without this call the store is empty and a tick writes nothing. Bob is hidden to give the
    // backup both values of Visible; the events belong to WS07.
    void withCalendar() {
        InUpdate(*host_.store, [&] {
            AddNamedResource(*host_.store, "WS07");
            AddNamedResource(*host_.store, "Bob")->SetVisible(false);
        });
        addSeriesWithExceptions(*host_.store, "WS07");
    }
    // The date is fixed, not taken from the machine's clock, so the name is the same on whatever
    // day the tests run.
    std::string todaysBackup() const { return host_.path("BACKUP/KelmoCalendar_9-8-2008.bcf"); }
    void writeSettings(const std::string& text) {
        std::ofstream(host_.path("kelmoUserV.ini"), std::ios::binary) << text;
    }
    // Messages add up over a whole test, so a later check compares with a running total or with a
    // count taken before.
    QStringList messages() const {
        QStringList texts;
        for (const AskMessage& message : asked_.messages())
            texts << message.text;
        return texts;
    }

    ScriptedAskService asked_;
    FakeBackupHost host_;
    // Declared after host_, which it is built on, and therefore destroyed before it.
    BackupCommands backup_{host_};
};

TEST_F(BackupCommandsTest, AnEmptyCalendarWritesAndDeletesNothing) {
    fs::create_directory(host_.path("BACKUP"));
    // With events in the calendar the same tick would delete this file; here it has to outlive the
    // tick, as no new backup takes its place.
    oldFile(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf"));
    backup_.AutoBackupTimerTimer();
    EXPECT_FALSE(fs::exists(todaysBackup()));
    EXPECT_TRUE(fs::exists(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf")));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BackupCommandsTest, AnEditInProgressSkipsTheTick) {
    withCalendar();
    host_.editing = true;
    backup_.AutoBackupTimerTimer();
    // The skipped tick ends before the folder is made, and the next one after the edit does the
    // whole work.
    EXPECT_FALSE(fs::exists(host_.path("BACKUP")));
    host_.editing = false;
    backup_.AutoBackupTimerTimer();
    EXPECT_TRUE(fs::exists(todaysBackup()));
}

TEST_F(BackupCommandsTest, TheBackupReadsBackWithResourcesAndVisibleAndNoRights) {
    withCalendar();
    fs::create_directory(host_.path("BACKUP"));
    oldFile(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf"));
    backup_.AutoBackupTimerTimer();
    // The default age is 7 days, so a file from the year 2000 goes once today's backup is written.
    EXPECT_FALSE(fs::exists(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf")));

    const CalendarFileReader file(todaysBackup());
    EXPECT_EQ(file.ResourceSections(), (std::vector<std::string>{"WS07", "Bob"}));
    EXPECT_EQ(file.Value("WS07", "Visible"), "Yes");
    EXPECT_EQ(file.Value("Bob", "Visible"), "No");
    for (const char* section : {"WS07", "Bob"}) {
        // The host writes its backup without passing rights, so neither value is there for a
        // resource.
        EXPECT_EQ(file.Value(section, "Rt"), "");
        EXPECT_EQ(file.Value(section, "SW"), "");
    }
    // The -1 is the answer for a missing value; getting 2 shows that the number was really
    // written.
    EXPECT_EQ(file.ResourcesPerPage(-1), 2);
    EXPECT_TRUE(file.HoldsEvents());
    const std::unique_ptr<TSchedulerStorage> read = file.LoadEvents(LoadFallback::WithoutIDD);
    const auto shown = shownEvents(*read);
    EXPECT_EQ(shown, shownEvents(*host_.store));
    // Sorted by start, the list has the first Monday, the dentist two days later, and then day 14
    // at 11:00, because the Monday on day 7 is deleted. The assertion stops the test before the
    // indexes below could pass the end.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[0], (std::pair<std::string, double>{"weekly", kFirstMonday + 9.0 / 24}));
    EXPECT_EQ(shown[1].first, "dentist");
    EXPECT_EQ(shown[2], (std::pair<std::string, double>{"weekly", kFirstMonday + 14 + 11.0 / 24}));
}

TEST_F(BackupCommandsTest, AReadOnlyBackupOfTodayKeepsItsBytesAndIsReportedOnce) {
    withCalendar();
    fs::create_directory(host_.path("BACKUP"));
    std::ofstream(todaysBackup()) << "the morning's backup";
    fs::permissions(todaysBackup(), fs::perms::owner_read | fs::perms::group_read);
    oldFile(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf"));
    // Three ticks fail in the same way, but only the first one shows a message.
    for (int tick = 0; tick < 3; ++tick)
        backup_.AutoBackupTimerTimer();
    EXPECT_EQ(bytes(todaysBackup()), "the morning's backup");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(asked_.messages()[0].icon, AskIcon::Error);
    EXPECT_TRUE(messages()[0].contains("KelmoCalendar_9-8-2008.bcf"))
        << messages()[0].toStdString();
    // Old backups are deleted after a successful backup only; otherwise a failing disk could leave
    // the user with none.
    EXPECT_TRUE(fs::exists(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf")));

    // A backup that succeeds ends the silence; the next failure is shown again.
    fs::permissions(todaysBackup(), fs::perms::owner_write, fs::perm_options::add);
    backup_.AutoBackupTimerTimer();
    EXPECT_NE(bytes(todaysBackup()), "the morning's backup");
    // Two more failing ticks add one message to the one from before: 1 + 1 = 2.
    fs::permissions(todaysBackup(), fs::perms::owner_read | fs::perms::group_read);
    backup_.AutoBackupTimerTimer();
    backup_.AutoBackupTimerTimer();
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(BackupCommandsTest, AnAgeThatIsNoNumberOfDaysDeletesNothing) {
    withCalendar();
    // An empty age switches the deletion off without a word. Zero, a negative number and a text
    // also delete nothing, but they are reported, once for each new setting and not once for each
    // tick.
    const struct {
        std::string remove;
        bool reported;
    } cases[] = {{"", false}, {"0", true}, {"-5", true}, {"x", true}};
    for (const auto& c : cases) {
        fs::create_directories(host_.path("BACKUP"));
        oldFile(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf"));
        // The four texts are Auto, AutoRun, Folder and Remove, in the order of the settings.
        backup_.apply({"Yes", "20", "", c.remove});
        const qsizetype before = messages().size();
        backup_.AutoBackupTimerTimer();
        backup_.AutoBackupTimerTimer();
        EXPECT_TRUE(fs::exists(host_.path("BACKUP/KelmoCalendar_1-1-2000.bcf"))) << c.remove;
        EXPECT_EQ(messages().size() - before, c.reported ? 1 : 0) << c.remove;
    }
}

TEST_F(BackupCommandsTest, AFolderSettingGoesToItsFolderOrIsReportedOnce) {
    withCalendar();
    QTemporaryDir elsewhere;
    backup_.apply({"Yes", "20", elsewhere.path().toStdString() + "/", "7"});
    backup_.AutoBackupTimerTimer();
    EXPECT_TRUE(fs::exists(elsewhere.path().toStdString() + "/KelmoCalendar_9-8-2008.bcf"));
    EXPECT_TRUE(fs::is_directory(host_.path("BACKUP"))) << "BACKUP is made all the same";
    EXPECT_TRUE(messages().isEmpty());

    // A relative folder is not used: the backup goes to BACKUP instead, and the message names the
    // refused setting. The tick before wrote to the other folder, so today's file in BACKUP can
    // only come from here.
    backup_.apply({"Yes", "20", "relative\\folder", "7"});
    backup_.AutoBackupTimerTimer();
    backup_.AutoBackupTimerTimer();
    EXPECT_TRUE(fs::exists(todaysBackup()));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("relative\\folder"));

    // An absolute folder is taken as it stands even when it is missing. It is not created, the
    // write fails, and the writer's own message is shown once for the two ticks.
    backup_.apply({"Yes", "20", elsewhere.path().toStdString() + "/missing", "7"});
    backup_.AutoBackupTimerTimer();
    backup_.AutoBackupTimerTimer();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith("Cannot create file ")) << messages()[1].toStdString();
}

TEST_F(BackupCommandsTest, TheIntervalFollowsAutoRun) {
    // The interval is 60900 milliseconds for each unit of AutoRun: 10 gives 609000 and 60 gives
    // 3654000. An empty or unreadable AutoRun falls back to 20, which is 1218000, but only the
    // unreadable one makes apply() return false. The rows run in order on one object, and the last
    // depends on that.
    const struct {
        std::string autoBackup, autoRun;
        int interval;
        bool enabled, sound;
    } cases[] = {
        {"Yes", "10", 609000, true, true},    {"Yes", "60", 3654000, true, true},
        {"No", "", 1218000, false, true},     {"Yes", "half an hour", 1218000, true, false},
        {"Maybe", "30", 1827000, true, true}, // left as the row before left it
    };
    // The defaults leave the timer on; switched off here, the first row has to show that "Yes"
    // turns it on.
    backup_.AutoBackupTimer.setEnabled(false);
    for (const auto& c : cases) {
        EXPECT_EQ(backup_.apply({c.autoBackup, c.autoRun, "", ""}), c.sound) << c.autoRun;
        EXPECT_EQ(backup_.AutoBackupTimer.interval(), c.interval) << c.autoRun;
        EXPECT_EQ(backup_.AutoBackupTimer.enabled(), c.enabled) << c.autoBackup;
    }
}

TEST_F(BackupCommandsTest, BackupClosedWithCancelFollowsTheFile) {
    QTemporaryDir elsewhere;
    const std::string folder = elsewhere.path().toStdString();
    writeSettings("[Backup]\r\nAuto=No\r\nAutoRun=10\r\nFolder=" + folder + "\r\nRemove=3\r\n");
    // The function plays the user once the command opens its window, and what it returns is the
    // window's result. The cast to a reference throws if another kind of window comes up.
    asked_.workModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TForm10&>(dialog);
        EXPECT_FALSE(window.CheckBox1->isChecked());
        EXPECT_EQ(window.SpinEdit1->value(), 10);
        EXPECT_EQ(window.SpinEdit2->value(), 3);
        // The field shows the complete file name for today, although the setting holds the folder
        // alone.
        EXPECT_EQ(window.ButtonEdit1->text().toStdString(), folder + "/KelmoCalendar_9-8-2008.bcf");
        return int(QDialog::Rejected);
    });
    backup_.BackupCommand();
    EXPECT_TRUE(messages().isEmpty());
    // Cancel discards what was changed in the window, not what the command read from the file:
    // those values replace the defaults and reset the timer.
    EXPECT_FALSE(backup_.AutoBackupTimer.enabled());
    EXPECT_EQ(backup_.AutoBackupTimer.interval(), 609000);
    EXPECT_EQ(backup_.BackupFolder, folder);
    EXPECT_EQ(backup_.BackupRemove, "3");
    // A cancelled command still counts as ended; one that leaves by an exception does not.
    EXPECT_EQ(host_.commandsEnded, 1);
}

TEST_F(BackupCommandsTest, DamagedValuesShowTheDesignedOnesAndSaveRepairsThem) {
    writeSettings("[Backup]\r\nAuto=Yes\r\nAutoRun=soon\r\nFolder=backups\r\nRemove=-5\r\n");
    asked_.workModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TForm10&>(dialog);
        EXPECT_EQ(window.SpinEdit1->value(), 20);
        EXPECT_EQ(window.SpinEdit2->value(), 7);
        EXPECT_EQ(window.ButtonEdit1->text().toStdString(), todaysBackup());
        // The click closes the window and sets its result, which the next line hands on as the
        // user's answer.
        window.btnSave2->click();
        return window.result();
    });
    backup_.BackupCommand();
    // The three unusable values share a single message instead of bringing up one each.
    ASSERT_EQ(messages().size(), 1);
    for (const char* named : {"\"soon\"", "\"backups\"", "\"-5\""})
        EXPECT_TRUE(messages()[0].contains(named)) << named;
    const SettingsFile saved(host_.path("kelmoUserV.ini"));
    EXPECT_EQ(saved.backup().autoRun, "20");
    // The default folder is saved as a full path, so the next reading finds an absolute folder and
    // has nothing to report.
    EXPECT_EQ(saved.backup().folder, host_.path("BACKUP"));
    EXPECT_EQ(saved.backup().remove, "7");
    EXPECT_EQ(backup_.AutoBackupTimer.interval(), 1218000);
    EXPECT_EQ(backup_.BackupRemove, "7");
}

TEST_F(BackupCommandsTest, CancelAfterBackupNowWritesNoSettingsAndKeepsTheFile) {
    withCalendar();
    asked_.workModal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TForm10&>(dialog);
        // Button1 makes the backup while the window is still open, so the Cancel that follows
        // cannot take it back.
        window.Button1->click();
        window.BtnCancel1->click();
        return window.result();
    });
    backup_.BackupCommand();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_FALSE(fs::exists(host_.path("kelmoUserV.ini")));
    EXPECT_TRUE(fs::exists(todaysBackup()));
    EXPECT_EQ(backup_.BackupAuto, "Yes") << "no file: the values stay";
    EXPECT_TRUE(backup_.AutoBackupTimer.enabled());
}

TEST_F(BackupCommandsTest, BackupEndsWhenTheFolderBackupCannotBeMade) {
    // A plain file with this name keeps the folder from being created, whatever rights the user
    // has.
    std::ofstream(host_.path("BACKUP")) << "a file in the way";
    try {
        backup_.BackupCommand();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), "Cannot create " + host_.path("") + "BACKUP directory.");
    }
    // The folder is made before the window is shown, so the error comes without a window having
    // been opened.
    EXPECT_TRUE(asked_.modalWindows().isEmpty());
    EXPECT_EQ(host_.commandsEnded, 0);
}

class RestoreCommandTest : public BackupCommandsTest {
protected:
    // Runs "Restore" with the window closed by the button after the file was
    // put in its field.
    void restore(const QString& file, QDialog::DialogCode result) {
        // The script has to be in place before RestoreCommand() runs, because the command waits
        // for the window's result.
        asked_.workModal([&, file, result](QDialog& dialog) {
            auto& window = dynamic_cast<TForm11&>(dialog);
            shownFolder_ = window.ButtonEdit2->text().toStdString();
            initialDir_ = window.RestoreDialogInitialDir.toStdString();
            window.ButtonEdit1->setText(file);
            return int(result);
        });
        backup_.RestoreCommand();
    }
    // What the window offered before the file was filled in, kept here for checks after the window
    // is closed.
    std::string shownFolder_;
    std::string initialDir_;
};

TEST_F(RestoreCommandTest, CancelledOrWithoutAFileChangesNothing) {
    // The first call has a file but is cancelled, the second is accepted with an empty field;
    // either one alone ends the command without a message.
    restore("/tmp/some.bcf", QDialog::Rejected);
    restore("", QDialog::Accepted);
    EXPECT_TRUE(host_.restored.empty());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(shownFolder_, host_.path("BACKUP"));
    EXPECT_EQ(initialDir_, host_.path("BACKUP"));
}

TEST_F(RestoreCommandTest, AMissingFileShowsError) {
    restore(QString::fromStdString(host_.path("gone.bcf")), QDialog::Accepted);
    EXPECT_EQ(messages(), QStringList{"Error!!"});
    // The missing file is noticed before the host is asked to restore, so the calendar is not
    // touched.
    EXPECT_TRUE(host_.restored.empty());
}

TEST_F(RestoreCommandTest, AnExistingFileIsRestoredFromTheFolderOfTheSettings) {
    QTemporaryDir elsewhere;
    writeSettings("[Backup]\r\nFolder=" + elsewhere.path().toStdString() + "\r\n");
    const std::string file = elsewhere.path().toStdString() + "/KelmoCalendar_9-1-2008.bcf";
    // The content does not matter: the faked host records the name and never reads the file.
    std::ofstream(file) << "x";
    restore(QString::fromStdString(file), QDialog::Accepted);
    EXPECT_EQ(shownFolder_, elsewhere.path().toStdString());
    EXPECT_EQ(host_.restored, std::vector<std::string>{file});
    EXPECT_EQ(messages(), QStringList{"The current calendar was restored successfully."});
    EXPECT_EQ(backup_.BackupFolder, elsewhere.path().toStdString());
}

TEST_F(RestoreCommandTest, AFailedRestoreShowsNoSuccess) {
    const std::string file = host_.path("damaged.bcf");
    std::ofstream(file) << "x";
    host_.restoreError = "Stream read error";
    // The host's error passes through RestoreCommand() to the caller, and the success message,
    // which comes after the restore, is never reached.
    EXPECT_THROW(restore(QString::fromStdString(file), QDialog::Accepted), std::runtime_error);
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
