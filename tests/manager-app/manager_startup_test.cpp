// The manager's start-up in a temporary program folder, and its settings save.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/profile_file.h"
#include "platform/widgets/radio_group.h"
#include "shared-app/transfer/transfer_server.h"
#include "tests/manager-app/manager_test_support.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Starts managers in a temporary program folder under different settings files, calendars and
// network messages, and checks what comes up, what is announced and what is written back. The
// files must be in place before a manager is loaded, because it reads them then. loaded() stops
// while the manager still listens for another one, and start() takes it past that point. For its
// calendar the manager turns to the file named in the settings, then to the last published one,
// and is otherwise left with its own resource alone.
void writeText(const QString& name, const std::string& text) {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// Reads the settings from disk on each call. A missing key yields "<missing>", which no
// expectation matches, so it cannot pass for an empty value.
std::string setting(const char* section, const char* key) {
    return ProfileFile("kelmoManagerV.ini").readString(section, key, "<missing>");
}

// Each test builds its own manager instead of sharing one from the fixture, so it can write
// settings and calendars beforehand. The folder is created before that manager and outlives it.
class ManagerStartupTest : public testing::Test {
protected:
    // A group calendar file with the own section and a user's section.
    std::string writeGroupCalendar() {
        const std::string path = (folder_.path() + "/group.kcf").toStdString();
        writeCalendar(path, {"MGR", "ANNA"}, {{"Meeting", {"ANNA"}}});
        ProfileFile file(path, CalendarStreamLength);
        // The two keys are added to a calendar already written. They come up in the resources
        // table as "ANNA,Read,No", which differs from the default of "Write" and "Yes" in both
        // columns.
        file.writeString("ANNA", "Rt", "R");
        file.writeString("ANNA", "SW", "22");
        return path;
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
};

TEST_F(ManagerStartupTest, FirstStartInAnEmptyFolderServesWithTheOwnResourceOnly) {
    IsolatedManager form;
    // The manager is left in its listening phase, so the test can look at it before it serves.
    form.loaded();
    EXPECT_TRUE(form.servingRole().listening());
    EXPECT_TRUE(form.broadcasts.isEmpty()) << "nothing is announced while listening";
    EXPECT_FALSE(form.exchange().ServerSocket1->isListening());
    EXPECT_FALSE(form.TimerRassylki->enabled());
    EXPECT_FALSE(form.exchange().CalendarPeredacha->enabled());
    // Ends the listening phase by hand instead of waiting for it. The broadcasts, the timers and
    // serving itself follow from this call.
    form.servingRole().listened();
    EXPECT_TRUE(form.Serving());
    EXPECT_EQ(resourcesOf(form.Storage), std::vector<std::string>{"MGR"});
    EXPECT_EQ(tableOf(*form.tvResources), std::vector<std::string>{"MGR,Write,Yes"});
    // Automatic saving needs a calendar file, and on a first start there is none.
    EXPECT_FALSE(form.autoSaveEdit()->isEnabled());
    EXPECT_FALSE(form.autoSaveTimer()->enabled());
    EXPECT_EQ(form.documentName(), "MGR");
    EXPECT_FALSE(form.edits().modified());
    EXPECT_FALSE(form.Scheduler->ReadOnly()) << "the manager edits the group calendar";
    // The folder held no settings file, so these values are the defaults the start has written.
    EXPECT_EQ(setting("AutoSave", "Interval"), "10");
    EXPECT_EQ(setting("MyRWin", "Show"), "n");
    EXPECT_EQ(setting("GroupRWin", "Show"), "y");
    EXPECT_EQ(setting("Status", "Online"), "y");
    EXPECT_EQ(form.broadcasts, (QStringList{"MGR", "O!M", "MGR", "O!M"}));
    EXPECT_TRUE(form.TimerRassylki->enabled());
    EXPECT_TRUE(form.exchange().CalendarPeredacha->enabled()) << "the first publication follows";
    // Runs the timer's handler directly, which publishes at once and spares the test the wait.
    form.exchange().CalendarPeredachaTimer();
    EXPECT_TRUE(QFileInfo::exists("kelmoschLAN"));
    EXPECT_EQ(form.broadcasts.last(), "Zabiraite");
}

// It announced nothing and served nothing, so it leaves without a word on the
// network and with its serving choice as it was.
TEST_F(ManagerStartupTest, StartingBesideAServingManagerYieldsToIt) {
    writeText("kelmoManagerV.ini", "[Status]\r\nOnline=y\r\n");
    IsolatedManager form;
    form.loaded();
    ASSERT_TRUE(form.servingRole().listening());
    form.hear("ANNA", "10.213.0.2");
    // BOSS is heard first from the address that then sends "O!M". That is how the message can give
    // the other manager's name.
    form.hear("BOSS", "10.213.0.3");
    testing::internal::CaptureStderr();
    // In the tests the end of the program arrives as an exception, so the exit code can be checked
    // and the test goes on.
    try {
        form.hear("O!M", "10.213.0.3");
        FAIL() << "the manager goes on";
    } catch (const ProgramEnded& ended) {
        EXPECT_EQ(ended.exitCode, 0);
    }
    // Ends the capture begun before the try block and returns the text written since.
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("The KelmoServer is already loaded by BOSS!\n"), std::string::npos) << said;
    EXPECT_TRUE(form.broadcasts.isEmpty());
    EXPECT_FALSE(form.exchange().ServerSocket1->isListening());
    EXPECT_FALSE(form.exchange().CalendarPeredacha->enabled()) << "the new user is not published";
    // Item 0 is the online choice and item 1 the offline one. Yielding must not switch it, or the
    // next start would not serve.
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(setting("Status", "Online"), "y");
}

TEST_F(ManagerStartupTest, OfflineStatusNeitherServesNorAnnounces) {
    writeText("kelmoManagerV.ini", "[Status]\r\nOnline=n\r\n");
    IsolatedManager form;
    form.start();
    EXPECT_FALSE(form.Serving());
    EXPECT_EQ(form.broadcasts, (QStringList{"n!o", "n!o"}));
    EXPECT_FALSE(form.exchange().ServerSocket1->isListening());
    EXPECT_FALSE(form.exchange().CalendarPeredacha->enabled());
    EXPECT_TRUE(form.TimerRassylki->enabled());
    form.broadcasts.clear();
    // Calls the announcement directly, since the presence timer is running even while the manager
    // is offline.
    form.presence().announce();
    EXPECT_TRUE(form.broadcasts.isEmpty()) << "the presence timer sends nothing";
    EXPECT_EQ(setting("Status", "Online"), "n");
}

TEST_F(ManagerStartupTest, AutoSaveIntervalWithACalendarFile) {
    const std::string path = writeGroupCalendar();
    struct Case {
        const char* interval;
        bool armed;
        int intervalMs;
    } cases[] = {{"0", false, 0}, {"15", true, 900000}};
    // An interval of 0 leaves the timer off but the field enabled, since there is a file to save.
    // 15 minutes become 15 * 60 * 1000 = 900000 milliseconds.
    for (const Case& c : cases) {
        // The settings file is written whole for each case, so nothing stored by the previous
        // manager carries over.
        writeText("kelmoManagerV.ini", "[KelmoCalendar]\r\nPathFile=" + path +
                                           "\r\n[AutoSave]\r\nInterval=" + c.interval + "\r\n");
        IsolatedManager form;
        form.start();
        EXPECT_EQ(form.CurrentFile, path);
        EXPECT_TRUE(form.autoSaveEdit()->isEnabled()) << c.interval;
        EXPECT_EQ(form.autoSaveEdit()->value().toInt(), std::stoi(c.interval));
        EXPECT_EQ(form.autoSaveTimer()->enabled(), c.armed) << c.interval;
        if (c.armed) {
            EXPECT_EQ(form.autoSaveTimer()->interval(), c.intervalMs);
        }
        EXPECT_EQ(setting("AutoSave", "Interval"), c.interval);
    }
}

TEST_F(ManagerStartupTest, AutomaticSaveWritesTheCalendarWithItsRightsEvenWhenUnchanged) {
    const std::string path = writeGroupCalendar();
    writeText("kelmoManagerV.ini",
              "[KelmoCalendar]\r\nPathFile=" + path + "\r\n[AutoSave]\r\nInterval=15\r\n");
    IsolatedManager form;
    form.start();
    EXPECT_EQ(resourcesOf(form.Storage), (std::vector<std::string>{"MGR", "ANNA"}));
    // The rights come from the keys added to the file: "R" gives "Read" and "22" gives "No".
    EXPECT_EQ(tableOf(*form.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Read,No"}));
    EXPECT_EQ(form.documentName().toStdString(), "MGR  " + path);
    // With the file gone, everything read below must come from the automatic save, which has to
    // write although nothing was modified.
    QFile::remove(QString::fromStdString(path));
    form.Timer1AutoSaveTimer();
    EXPECT_FALSE(form.edits().modified());
    // Opened only after the save, so it reads the file newly written.
    const CalendarFileReader saved(path);
    EXPECT_EQ(saved.ResourceSections(), (std::vector<std::string>{"MGR", "ANNA"}));
    EXPECT_EQ(saved.Value("ANNA", "Rt"), "R");
    EXPECT_EQ(saved.Value("ANNA", "SW"), "22");
    EXPECT_EQ(saved.Value("MGR", "Rt"), "W");
    EXPECT_EQ(eventsOf(*saved.LoadEvents(LoadFallback::WithoutIDD)),
              std::vector<std::string>{"Meeting@"})
        << "the file's own resources are not read";
    EXPECT_EQ(ProfileFile("kelmoManagerV.ini").readString("KelmoCalendar", "PathFile", ""), path);
}

TEST_F(ManagerStartupTest, CalendarWithoutTheOwnSectionGetsTheOwnRowLastAndIsModified) {
    const std::string path = (folder_.path() + "/other.kcf").toStdString();
    // The file has no section for MGR, the manager's own name.
    writeCalendar(path, {"BOSS", "ANNA"}, {});
    writeText("kelmoManagerV.ini", "[KelmoCalendar]\r\nPathFile=" + path + "\r\n");
    IsolatedManager form;
    form.start();
    // The file's own order is kept and the added row goes to the end, in the table and in the
    // storage alike.
    EXPECT_EQ(tableOf(*form.tvResources),
              (std::vector<std::string>{"BOSS,Write,Yes", "ANNA,Write,Yes", "MGR,Write,Yes"}));
    EXPECT_EQ(resourcesOf(form.Storage), (std::vector<std::string>{"BOSS", "ANNA", "MGR"}));
    // The added row makes the calendar differ from its file, so it counts as modified right after
    // the start.
    EXPECT_TRUE(form.edits().modified());
}

TEST_F(ManagerStartupTest, MissingCalendarFileStartsWithTheOwnResource) {
    writeText("kelmoManagerV.ini", "[KelmoCalendar]\r\nPathFile=" +
                                       (folder_.path() + "/gone.kcf").toStdString() + "\r\n");
    IsolatedManager form;
    form.start();
    // The path from the settings is dropped, so the document has no file and automatic saving
    // stays disabled.
    EXPECT_TRUE(form.CurrentFile.empty());
    EXPECT_EQ(resourcesOf(form.Storage), std::vector<std::string>{"MGR"});
    EXPECT_FALSE(form.autoSaveEdit()->isEnabled());
    EXPECT_TRUE(form.Serving());
}

// What the users were last served is what a restarted manager serves when it
// has no calendar file of its own; it is no document of its own.
TEST_F(ManagerStartupTest, WithoutItsCalendarFileTheLastPublishedCalendarIsOpened) {
    // Three ways to have no calendar of one's own: no settings file, an empty path, and a path to
    // a file that does not exist.
    const char* settingsFiles[] = {nullptr, "[KelmoCalendar]\r\nPathFile=\r\n",
                                   "[KelmoCalendar]\r\nPathFile=gone.kcf\r\n"};
    for (const char* settingsFile : settingsFiles) {
        // The manager of the previous round has written its settings, so they are removed to make
        // the case without a settings file possible.
        QFile::remove("kelmoManagerV.ini");
        if (settingsFile)
            writeText("kelmoManagerV.ini", settingsFile);
        // The published calendar is written anew in each round, so no round depends on what the
        // manager before it left there.
        writeCalendar("kelmoschLAN", {"MGR", "ANNA"}, {{"Meeting", {"ANNA"}}});
        ProfileFile published("kelmoschLAN", CalendarStreamLength);
        published.writeString("ANNA", "Rt", "R");
        published.writeString("ANNA", "SW", "22");
        const std::string context = settingsFile ? settingsFile : "no settings file";
        IsolatedManager form;
        form.start();
        EXPECT_EQ(tableOf(*form.tvResources),
                  (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Read,No"}))
            << context;
        EXPECT_EQ(eventsOf(form.Storage), std::vector<std::string>{"Meeting@ANNA"}) << context;
        // The calendar's content is taken over but not its path, so the published file does not
        // become the document that is saved.
        EXPECT_TRUE(form.CurrentFile.empty()) << context;
        EXPECT_EQ(form.documentName(), "MGR") << context;
        EXPECT_FALSE(form.autoSaveEdit()->isEnabled()) << context;
        EXPECT_FALSE(form.edits().modified()) << context;
    }
}

// As the user program does with its calendars: the file is reported and
// renamed aside, the manager starts without it and serves.
TEST_F(ManagerStartupTest, UnreadableCalendarFilesAreSetAsideAndTheManagerServes) {
    const std::string path = writeGroupCalendar();
    // Both calendars the start could fall back on are damaged, so neither can stand in for the
    // other.
    for (const std::string& name : {path, std::string("kelmoschLAN")}) {
        writeCalendar(name, {"MGR", "ANNA"}, {{"Meeting", {"ANNA"}}});
        QFile cut(QString::fromStdString(name));
        // Half the length keeps the beginning of the file and loses the end.
        ASSERT_TRUE(cut.resize(cut.size() / 2)) << "a stream cut short";
    }
    writeText("kelmoManagerV.ini",
              "[KelmoCalendar]\r\nPathFile=" + path + "\r\n[AutoSave]\r\nInterval=15\r\n");
    IsolatedManager form("127.0.0.79"); // a port of its own beside the other tests
    form.start();
    // The manager's own calendar is reported first and the published one second, in the order in
    // which they are tried.
    ASSERT_EQ(asked_.notices().size(), 2);
    EXPECT_TRUE(asked_.notices()[0].text.startsWith(
        "The calendar file " + QString::fromStdString(path) + " cannot be read"))
        << asked_.notices()[0].text.toStdString();
    EXPECT_TRUE(asked_.notices()[1].text.contains("It was renamed to kelmoschLAN.damaged."));
    for (const std::string& name : {path, std::string("kelmoschLAN")}) {
        EXPECT_FALSE(QFile::exists(QString::fromStdString(name))) << name;
        EXPECT_TRUE(QFile::exists(QString::fromStdString(name + ".damaged"))) << name;
    }
    EXPECT_TRUE(form.CurrentFile.empty());
    EXPECT_FALSE(form.autoSaveEdit()->isEnabled());
    // The timer's handler is called although its field is disabled. With no current file it must
    // not create one at the old path.
    form.Timer1AutoSaveTimer();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path))) << "no save writes over the file";
    EXPECT_EQ(tableOf(*form.tvResources), std::vector<std::string>{"MGR,Write,Yes"});
    EXPECT_EQ(form.Storage.GetEventCount(), 0);
    EXPECT_TRUE(form.Serving());
    EXPECT_TRUE(form.exchange().ServerSocket1->isListening());
    EXPECT_EQ(setting("Status", "Online"), "y");
}

// The window is already hidden when the component states are stored at its
// end; the users table is not, and comes back with its rights editable.
TEST_F(ManagerStartupTest, UsersTableShowsAgainAfterAQuitWithItsRightsEditable) {
    {
        // The inner block destroys the first manager before the second is built, so the second has
        // only the files to go by.
        IsolatedManager form;
        form.loadWithoutTimers();
        form.show();
        ASSERT_TRUE(form.tvResources->isVisible());
        form.close();
    }
    EXPECT_EQ(ProfileFile("Man2barV.ini").readString("tvResources", "visible", ""), "True");
    IsolatedManager form;
    form.loadWithoutTimers();
    // The heard user takes row 1, below the manager's own row, and the cell opened next is hers.
    form.hear("ANNA", "10.213.0.2");
    form.show();
    EXPECT_TRUE(form.tvResources->isVisible());
    QTableWidget* grid = form.tvResources->grid();
    const QModelIndex rights = grid->model()->index(1, RightsModel::kRightsColumn);
    grid->setCurrentIndex(rights);
    grid->edit(rights);
    auto* choice = grid->findChild<QComboBox*>();
    ASSERT_TRUE(choice) << "the Rights cell opens its drop-down";
    choice->setCurrentText("Read");
    // Setting the text does not count as a user's choice in Qt, so the signal that posts the value
    // is sent by hand.
    emit choice->activated(choice->currentIndex());
    EXPECT_EQ(tableOf(*form.tvResources),
              (std::vector<std::string>{"MGR,Write,Yes", "ANNA,Read,Yes"}));
}

TEST_F(ManagerStartupTest, ReminderTogglesFollowTheSettingsFile) {
    // Without a settings file MyRWin is stored as "n", so the "y" here shows that a stored value
    // is respected and not replaced by the default.
    writeText("kelmoManagerV.ini", "[MyRWin]\r\nShow=y\r\n[GroupRWin]\r\nShow=y\r\n");
    IsolatedManager form;
    form.start();
    EXPECT_TRUE(form.ribbon().button("BarButton88")->isChecked());
    EXPECT_TRUE(form.ribbon().button("BarButton89")->isChecked());
    EXPECT_EQ(setting("MyRWin", "Show"), "y");
}

TEST_F(ManagerStartupTest, ChoosingOfflineStopsServingAndStoresTheChoice) {
    IsolatedManager form;
    form.loadWithoutTimers();
    // Item 1 is the offline choice. Selecting it takes effect immediately: one "n!o" goes out, the
    // server socket closes and the choice is stored.
    form.RadioGroup1->setItemIndex(1);
    EXPECT_EQ(form.broadcasts, QStringList{"n!o"});
    EXPECT_EQ(setting("Status", "Online"), "n");
    EXPECT_FALSE(form.exchange().ServerSocket1->isListening());
    form.RadioGroup1->setItemIndex(1);
    EXPECT_EQ(form.broadcasts.size(), 1) << "the same choice runs nothing";
}

TEST_F(ManagerStartupTest, ClosingLeavesTheNetworkAfterSavingTheOwnKeys) {
    IsolatedManager form;
    form.loadWithoutTimers();
    // An unsaved change makes closing ask first, which gives the test a question to cancel.
    form.edits().setModified(true);
    asked_.answer(AskButton::Cancel);
    form.close();
    EXPECT_TRUE(form.broadcasts.isEmpty()) << "a cancelled close keeps serving";
    // No gives up the change and lets the window close.
    asked_.answer(AskButton::No);
    // Removing the file before the second close proves that the key read below was written by that
    // close.
    QFile::remove("kelmoManagerV.ini");
    form.close();
    EXPECT_EQ(form.broadcasts, QStringList{"n!o"});
    // The manager has left the network, but the stored choice stays online, so it will serve again
    // at its next start.
    EXPECT_EQ(setting("Status", "Online"), "y");
    EXPECT_FALSE(form.TimerRassylki->enabled());
}

} // namespace
