// The start-up of the user program in a temporary program folder: settings,
// network name, adapter, calendars and labels.
#include "calendar-store/resources/resources.h"
#include "platform/app/application.h"
#include "platform/app/scripted_ask_service.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/widgets/frame_animator.h"
#include "platform/widgets/text_tray_icon.h"
#include "shared-app/backup/backup_commands.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/presence/peer_list.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/user-app/isolated_form.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Starts the main window on prepared files and checks the state it reaches: names, timers,
// adapter, calendars, labels and messages. A test writes its settings or calendars into the
// temporary folder first, then calls start(), which replaces the window of an earlier start; tests
// that need a new ask service or a changed host name build the form themselves. Because a closing
// window writes its component states, a test that starts twice must close the first window before
// it changes those states on disk. An enabled TimerRassylki serves throughout as the sign that
// start-up ran to its end.
void writeText(const char* name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

class StartupTest : public testing::Test {
protected:
    // A fresh main window, created as the program entry creates it.
    IsolatedForm& start(QList<NetworkAdapter> adapters = {testAdapter(1, "127.0.0.77")}) {
        // The old window stores its states before the new one is built, so the new one reads them
        // complete.
        stop();
        form_ = std::make_unique<IsolatedForm>(std::move(adapters));
        form_->Schetchik->setEnabled(false);
        form_->loaded();
        return *form_;
    }
    // Ends the window, which stores its component states as it goes.
    void stop() { form_.reset(); }
    // What the start told, in boxes that wait for OK and in those that do not.
    QStringList messages() const {
        QStringList texts;
        // Messages come first and notices second, whatever order they were told in, so first() is
        // the earliest only when one kind was used.
        for (const QList<AskMessage>* told : {&asked_.messages(), &asked_.notices()}) {
            for (const AskMessage& message : *told)
                texts << message.text;
        }
        return texts;
    }

    // Members are destroyed in reverse order: the window goes first, while the folder it stores
    // its states in still exists.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    std::unique_ptr<IsolatedForm> form_;
};

TEST_F(StartupTest, WithoutSettingsOrCalendarsStartsOfflineUnderTheHostName) {
    IsolatedForm& form = start();
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    EXPECT_TRUE(QFileInfo("BACKUP").isDir());
    EXPECT_EQ(form.MyName, "WS07");
    EXPECT_EQ(form.windowTitle(), "WS07 - KelmoUser v.6.3");
    EXPECT_EQ(form.mail().EmailRemindersOn, "No");

    EXPECT_EQ(form.backup().BackupAuto, "Yes");
    EXPECT_EQ(form.backup().BackupFolder, "");
    EXPECT_EQ(form.backup().BackupRemove, "7");
    EXPECT_TRUE(form.AutoBackupTimer->enabled());
    // 20 units of 60900 ms, the interval used when none is stored.
    EXPECT_EQ(form.AutoBackupTimer->interval(), 1218000);

    // The user's own resource exists even without a calendar, named after the network name.
    ASSERT_EQ(form.Storage.Resources().Items().Count(), 1);
    EXPECT_EQ(form.Storage.Resources().Items().GetItem(0)->Name(), "WS07");
    EXPECT_EQ(form.Storage.GetEventCount(), 0);
    EXPECT_EQ(form.groupStorage().GetEventCount(), 0);

    EXPECT_FALSE(form.MyResourceWritable);
    EXPECT_TRUE(form.Scheduler->ReadOnly());
    EXPECT_EQ(form.PageControl1->activePage(), form.TabSheet1);
    EXPECT_FALSE(form.GIFAnimator1->animating());
    EXPECT_EQ(form.GIFAnimator1->currentFrame(), TForm1::kOfflineFrame);
    EXPECT_TRUE(form.TimerRassylki->enabled());
    EXPECT_EQ(form.TimerRassylki->interval(), 2000);
    EXPECT_EQ(form.Schetchik->interval(), 4000);
    EXPECT_EQ(form.TreeList1->rowCount(), 0);
    EXPECT_EQ(form.transferServerOpenings, 1);
    EXPECT_EQ(form.statusPanels().panelText(TForm1::kReadOnlyText), "Read Only");
    EXPECT_FALSE(QFile::exists("kelmoUserV.ini")) << "start-up never creates the settings file";
}

TEST_F(StartupTest, WithoutHostNameOrAdapterTheProgramSaysSoAndEnds) {
    // Both failures print the same line; only the exit code tells them apart, 0 for a missing host
    // name and 2 for a missing adapter.
    struct Case {
        QString hostName;
        QList<NetworkAdapter> adapters;
        int exitCode;
    } cases[] = {
        {"", {testAdapter(1, "127.0.0.77")}, 0},
        {"WS07", {}, 2},
    };
    for (const Case& c : cases) {
        IsolatedForm form(c.adapters);
        // Replaced between construction and loaded(), which is why this test does not use start().
        form.IPInfo1.hostName = [&] { return c.hostName; };
        testing::internal::CaptureStderr();
        form.loaded();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(form.endedWith, c.exitCode) << errors;
        EXPECT_NE(errors.find(" Sorry! Network interface not found!\n"), std::string::npos);
        EXPECT_FALSE(form.TimerRassylki->enabled()) << "nothing after it runs";
        EXPECT_EQ(form.transferServerOpenings, 0);
    }
}

TEST_F(StartupTest, StoredNameIsTheNetworkNameUnlessItCannotBeOne) {
    // An empty name falls back to the host name silently, while an unusable one is also reported.
    // The length limit lies between 63 characters, accepted, and 64, refused.
    struct Case {
        std::string stored;
        std::string expected;
        bool reported;
    } cases[] = {
        {"Reception", "Reception", false},
        {"", "WS07", false},
        {"O!M", "WS07", true},
        {"n!o", "WS07", true},
        {"IamIzmen", "WS07", true},
        {"Desk[2]", "WS07", true},
        {"a=b", "WS07", true},
        {"tab\there", "WS07", true},
        {std::string(63, 'x'), std::string(63, 'x'), false},
        {std::string(64, 'x'), "WS07", true},
    };
    for (const Case& c : cases) {
        // A new service for each case, so that the notice count starts from zero; the fixture's
        // own would add up over the loop.
        ScriptedAskService asked;
        writeText("kelmoUserV.ini", "[MyName]\r\nis=" + c.stored + "\r\n");
        IsolatedForm form;
        form.loaded();
        EXPECT_EQ(form.MyName, c.expected) << c.stored;
        EXPECT_EQ(form.Storage.Resources().Items().GetItem(0)->Name(), c.expected);
        EXPECT_EQ(form.documentName().toStdString(), c.expected);
        EXPECT_EQ(asked.notices().size(), c.reported ? 1 : 0) << c.stored;
    }
}

TEST_F(StartupTest, BackupSettings) {
    // Auto decides whether the section counts. Without it, AutoRun=45 is ignored and the defaults
    // apply, with Remove at 7; with it, a missing Remove stays empty. An AutoRun that is no number
    // or overflows is reported, read as empty and replaced by the default interval of 1218000.
    struct Case {
        std::string section;
        std::string autoBackup, autoRun, remove;
        bool enabled;
        int interval;
        bool reported;
    } cases[] = {
        {"[Backup]\r\nAuto=No\r\nAutoRun=30\r\n", "No", "30", "", false, 1827000, false},
        {"[Backup]\r\nAuto=No\r\nAutoRun=10\r\nRemove=3\r\n", "No", "10", "3", false, 609000,
         false},
        {"[Backup]\r\nAuto=Yes\r\nRemove=14\r\n", "Yes", "", "14", true, 1218000, false},
        {"[Backup]\r\nAutoRun=45\r\n", "Yes", "", "7", true, 1218000, false},
        {"[Backup]\r\nAuto=Yes\r\nAutoRun=half an hour\r\n", "Yes", "", "", true, 1218000, true},
        {"[Backup]\r\nAuto=Yes\r\nAutoRun=99999999\r\n", "Yes", "", "", true, 1218000, true},
    };
    for (const Case& c : cases) {
        ScriptedAskService asked;
        writeText("kelmoUserV.ini", c.section);
        IsolatedForm form;
        form.loaded();
        EXPECT_EQ(form.backup().BackupAuto, c.autoBackup) << c.section;
        EXPECT_EQ(form.backup().BackupAutoRun, c.autoRun) << c.section;
        EXPECT_EQ(form.backup().BackupRemove, c.remove) << c.section;
        EXPECT_EQ(form.AutoBackupTimer->enabled(), c.enabled) << c.section;
        // The interval is set even when the timer is off: AutoRun=10 with Auto=No gives 10 * 60900
        // = 609000.
        EXPECT_EQ(form.AutoBackupTimer->interval(), c.interval) << c.section;
        EXPECT_EQ(asked.notices().size(), c.reported ? 1 : 0) << c.section;
        EXPECT_TRUE(form.TimerRassylki->enabled()) << "start-up went on";
    }
}

TEST_F(StartupTest, WorkRangeAndEventTimesFromTheSettings) {
    writeText("kelmoUserV.ini", "[WorkRange]\r\nSunday=No\r\nMonday=Yes\r\nTuesday=Yes\r\n"
                                "Wednesday=No\r\nThursday=Yes\r\nFriday=Yes\r\nSaturday=Yes\r\n"
                                "WorkStart=7:30:00\r\nWorkFinish=16:00:00\r\n"
                                "[ShowEventTime]\r\nAlways=y\r\n");
    IsolatedForm& form = start();
    EXPECT_TRUE(messages().isEmpty());
    const SchedulerViewOptions& options = form.Scheduler->ViewOptions();
    // Bit 0 is Sunday and bit 6 Saturday. With Sunday and Wednesday off, bits 0 and 3 are clear,
    // which gives 1110110.
    EXPECT_EQ(options.workDays, 0b1110110);
    // Times of day are fractions of a day: 7:30 is 7.5 / 24 = 0.3125.
    EXPECT_DOUBLE_EQ(options.workStart, 7.5 / 24);
    EXPECT_DOUBLE_EQ(options.workFinish, 16.0 / 24);
    EXPECT_TRUE(form.ribbon().button("BarButton102")->isChecked());
    EXPECT_TRUE(options.alwaysShowEventTime);
}

TEST_F(StartupTest, DamagedWorkTimeIsReportedAndTheRestApplies) {
    writeText("kelmoUserV.ini", "[WorkRange]\r\nSunday=No\r\nMonday=Yes\r\n"
                                "WorkStart=9:00:00\r\nWorkFinish=late\r\n");
    IsolatedForm& form = start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("\"late\""));
    const SchedulerViewOptions& options = form.Scheduler->ViewOptions();
    // Days missing from the section count as free once Sunday is present, so only Monday, bit 1,
    // is set.
    EXPECT_EQ(options.workDays, 0b0000010);
    EXPECT_DOUBLE_EQ(options.workStart, 9.0 / 24);
    // Each time is applied by itself: the unreadable finish keeps 17:00, while the start still
    // moves to 9:00.
    EXPECT_DOUBLE_EQ(options.workFinish, 17.0 / 24) << "as restored";
    EXPECT_TRUE(form.TimerRassylki->enabled());
}

TEST_F(StartupTest, WorkRangeWithoutSundayStaysAsRestored) {
    writeText("kelmoUserV.ini", "[WorkRange]\r\nMonday=No\r\nWorkStart=nonsense\r\n");
    IsolatedForm& form = start();
    // Without the Sunday key the whole section is passed over, so not even the nonsense in
    // WorkStart is reported.
    EXPECT_TRUE(messages().isEmpty());
    // Monday to Friday, bits 1 to 5; Monday=No had no effect.
    EXPECT_EQ(form.Scheduler->ViewOptions().workDays, 0b0111110);
}

TEST_F(StartupTest, OneAdapterIsUsedWhateverNumberWasStored) {
    writeText("Usr2barV.ini", "[AdapterLabel]\r\ntext=3\r\n");
    IsolatedForm& form = start();
    // With a single adapter the stored 3 is overwritten by 1, unlike the case of several adapters,
    // where an unknown number is kept.
    EXPECT_EQ(form.AdapterLabel->text(), "1");
    ASSERT_TRUE(form.SelectedAdapter);
    EXPECT_EQ(form.SelectedAdapter->name, "test1");
    EXPECT_EQ(form.BarEditItem4->value().toString(), "127.0.0.77");
}

TEST_F(StartupTest, StoredNumberChoosesAmongSeveralAdapters) {
    const QList<NetworkAdapter> two = {testAdapter(1, "127.0.0.77"), testAdapter(2, "127.0.0.78")};
    writeText("Usr2barV.ini", "[AdapterLabel]\r\ntext=2\r\n");
    EXPECT_EQ(start(two).BarEditItem4->value().toString(), "127.0.0.78");

    // The closing window writes its component states. Left to start(), that would happen after the
    // next line and could overwrite the number written there.
    stop();
    writeText("Usr2barV.ini", "[AdapterLabel]\r\ntext=3\r\n");
    IsolatedForm& form = start(two);
    EXPECT_EQ(form.AdapterLabel->text(), "3");
    EXPECT_FALSE(form.SelectedAdapter) << "a number that names no adapter selects none";
    EXPECT_EQ(form.BarEditItem4->value().toString(), "");
    EXPECT_TRUE(form.TimerRassylki->enabled());
}

class StartupCalendarTest : public StartupTest {
protected:
    // Gives each file its own captions, so a test can tell from the loaded events which file was
    // read. The group calendar also holds an event of Anna's, which shows whether the personal
    // storage filters by resource.
    void SetUp() override {
        writeCalendarFile("kelmoschLAN2", {{"Own upload", "WS07"}});
        writeCalendarFile("kelmoschLAN", {{"Group meeting", "WS07"}, {"Anna's visit", "Anna"}});
    }
    // Returns void because the ASSERT macros can only be used in such functions.
    static void setTime(const char* name, const QDateTime& time) {
        QFile file(name);
        // ReadWrite keeps the contents, where WriteOnly alone would empty the calendar.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    // A fixed moment from which both files are dated, so the result does not depend on how fast
    // SetUp wrote them.
    const QDateTime noon_ = QDateTime(QDate(2026, 12, 1), QTime(12, 0));
};

TEST_F(StartupCalendarTest, EqualTimesLoadTheReceivedGroupCalendar) {
    setTime("kelmoschLAN", noon_);
    setTime("kelmoschLAN2", noon_);
    IsolatedForm& form = start();
    EXPECT_EQ(captions(form.groupStorage()),
              (std::vector<std::string>{"Group meeting", "Anna's visit"}));
    // The group storage takes both events, the personal one only those of WS07.
    EXPECT_EQ(captions(form.Storage), std::vector<std::string>{"Group meeting"});
    EXPECT_EQ(eventsShownInMonth(*form.Scheduler, 46000), 1);
    EXPECT_EQ(eventsShownInMonth(*form.groupScheduler(), 46000), 2);
    EXPECT_TRUE(form.transitScheduler()->isEnabled());
    EXPECT_TRUE(form.Scheduler->ReadOnly());
}

TEST_F(StartupCalendarTest, ALaterOwnUploadIsLoaded) {
    setTime("kelmoschLAN", noon_);
    // One second is enough for the own upload to win; at equal times the received calendar does.
    setTime("kelmoschLAN2", noon_.addSecs(1));
    IsolatedForm& form = start();
    EXPECT_EQ(captions(form.groupStorage()), std::vector<std::string>{"Own upload"});
    EXPECT_EQ(captions(form.Storage), std::vector<std::string>{"Own upload"});
}

TEST_F(StartupCalendarTest, OnlyOneFileIsLoadedWhateverItsTime) {
    QFile::remove("kelmoschLAN2");
    // Two events can only come from the group calendar, as the upload holds one.
    EXPECT_EQ(captions(start().groupStorage()).size(), 2u);
    QFile::remove("kelmoschLAN");
    writeCalendarFile("kelmoschLAN2", {{"Own upload", "WS07"}});
    EXPECT_EQ(captions(start().groupStorage()), std::vector<std::string>{"Own upload"});
}

TEST_F(StartupCalendarTest, DamagedCalendarIsReportedSetAsideAndStartupGoesOn) {
    writeText("kelmoschLAN", "not a calendar at all");
    // The damaged file must be the later one, or the own upload would be chosen and the damage
    // never met.
    setTime("kelmoschLAN", noon_.addSecs(5));
    setTime("kelmoschLAN2", noon_);
    IsolatedForm& form = start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith("The calendar file kelmoschLAN cannot be read"));
    EXPECT_FALSE(QFile::exists("kelmoschLAN"));
    EXPECT_TRUE(QFile::exists("kelmoschLAN.damaged"));
    // This start does not fall back to the own upload; the group storage stays empty until the
    // next one.
    EXPECT_EQ(form.groupStorage().GetEventCount(), 0);
    EXPECT_TRUE(form.transitScheduler()->isEnabled());
    EXPECT_TRUE(form.TimerRassylki->enabled()) << "the network set-up ran";

    // The next start reads the own upload that is left.
    EXPECT_EQ(captions(start().groupStorage()), std::vector<std::string>{"Own upload"});
}

TEST_F(StartupTest, LabelsAreReadAndADamagedColourLeavesOnlyItsLabelOut) {
    // Four sections, one with an unreadable colour. The Odd label is dropped and Blue moves up to
    // index 2, its $FF0000 read as hexadecimal.
    writeText("labels.ini", "[None]\r\nColor=clWindow\r\n[Important]\r\nColor=8689404\r\n"
                            "[Odd]\r\nColor=reddish\r\n[Blue]\r\nColor=$FF0000\r\n");
    // The label list is the program's one: the other tests get the defaults back.
    struct DefaultLabelsAfterwards {
        // A destructor also runs when an ASSERT leaves the test early.
        ~DefaultLabelsAfterwards() { EventLabels().AssignDefaults(); }
    } restore;
    start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains("\"reddish\""));
    const TSchedulerEventLabels& labels = EventLabels();
    ASSERT_EQ(labels.Count(), 3);
    EXPECT_EQ(labels.Item(0).Caption, "None");
    EXPECT_EQ(labels.Item(0).Color, static_cast<int>(0xFF000005u));
    EXPECT_EQ(labels.Item(1).Color, 8689404);
    EXPECT_EQ(labels.Item(2).Color, 0xFF0000);
}

TEST_F(StartupTest, BackupFolderThatCannotBeMadeEndsTheStartup) {
    // A plain file of that name keeps the directory from being created.
    writeText("BACKUP", "a file in the way");
    IsolatedForm& form = start();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().first(), "Cannot create " + QDir::currentPath() + "/BACKUP directory.");
    EXPECT_FALSE(form.TimerRassylki->enabled());
    // Start-up stopped before the user's own resource was added; a completed start has one.
    EXPECT_EQ(form.Storage.Resources().Items().Count(), 0);
}

TEST_F(StartupTest, NavigatorButtonsFollowTheDateNavigator) {
    writeText("kelmoUserV.ini", "[Backup]\r\nAuto=Yes\r\n");
    // The stored state of BarButton36 decides whether the two navigator buttons are enabled.
    writeText("Usr2barV.ini", "[BarButton36]\r\nchecked=False\r\n");
    IsolatedForm& form = start();
    EXPECT_FALSE(form.ribbon().button("BarButton12")->isEnabled());
    EXPECT_FALSE(form.ribbon().button("BarButton28")->isEnabled());
    // Closed before the file is rewritten, since the window's own stored states could otherwise
    // replace the new value.
    stop();
    writeText("Usr2barV.ini", "[BarButton36]\r\nchecked=True\r\n");
    IsolatedForm& again = start();
    EXPECT_TRUE(again.ribbon().button("BarButton12")->isEnabled());
}

// In the tray the window waits hidden; without a tray a hidden window could
// never be brought back, so it starts minimised on the task bar.
TEST_F(StartupTest, MinimizeOnStartupHidesTheWindowOnlyWhereATrayHoldsIt) {
    struct TrayAfterwards {
        // Both settings are static and outlive the test, so they are put back even if a check
        // fails.
        ~TrayAfterwards() {
            TextTrayIcon::overrideSystemTray(std::nullopt);
            Application::setShowMainForm(true);
        }
    } restore;
    writeText("Usr2barV.ini", "[BarButton72]\r\nchecked=True\r\n");
    for (const bool tray : {true, false}) {
        SCOPED_TRACE(tray ? "a desktop with a tray" : "a desktop without a tray");
        TextTrayIcon::overrideSystemTray(tray);
        // The pass with a tray leaves this false; without the reset the second pass would start
        // from that value and fail its check.
        Application::setShowMainForm(true);
        IsolatedForm& form = start();
        EXPECT_EQ(form.TrayIcon->holdsWindow(), tray);
        EXPECT_EQ(Application::showMainForm(), !tray);
        EXPECT_TRUE(form.isMinimized());
        // Hidden in both passes, because start() does not call show(). What differs is
        // showMainForm, which says whether the program is to show the window afterwards.
        EXPECT_FALSE(form.isVisible());
    }
}

} // namespace
