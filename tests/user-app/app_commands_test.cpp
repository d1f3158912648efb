// The main-window commands that open a secondary window and apply its result,
// or change the personal calendar as a whole, on the main window with a fake
// endpoint; the windows are driven as the user would drive them.
#include "calendar-store/core/event.h"
#include "calendar-store/resources/resource_items.h"
#include "calendar-store/resources/resources.h"
#include "dialogs/form4_my_resource.h"
#include "dialogs/form6_work_range.h"
#include "dialogs/form9_deleting_old_events.h"
#include "dialogs/network_setup.h"
#include "platform/files/profile_file.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "shared-app/commands/main_window_commands.h"
#include "shared-app/presence/peer_list.h"
#include "shared-app/presence/presence.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/shared-app/calendar_files.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <map>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Runs main-window commands on a form with a fake network port and a driven ask service, and
// checks the calendar, the settings file, the broadcasts and the timers they leave behind. A test
// that meets a window first queues a handler or an answer and then calls the command, which opens
// the window, lets the handler click in it and applies the result before it returns. An upload
// shows as the broadcast IamIzmen; where it comes from a timer, a test waits for it in the event
// loop or checks the timer. The adapter tests extend the fixture with two network adapters.
const QHostAddress kManager("10.213.0.2");

// The main window with the "Save" command recorded.
class Form : public IsolatedForm {
public:
    // Counts the calls in place of saving, so a test can name a file that does not exist and still
    // see whether a save was asked for.
    int saves = 0;

protected:
    void SaveBeforeQuitting() override { ++saves; }
};

// Flattens the shapes a resource ID can have into a list of names: an array gives its elements in
// order, a single value gives one name, and empty or null gives an empty list.
std::vector<std::string> resourcesOf(const TSchedulerEvent& event) {
    const Variant id = event.GetResourceID();
    std::vector<std::string> names;
    if (id.IsArray()) {
        for (const Variant& element : id.ArrayRef())
            names.push_back(element.ToString());
    } else if (!id.IsEmptyOrNull()) {
        names.push_back(id.ToString());
    }
    return names;
}

class CommandsTest : public testing::Test {
protected:
    void SetUp() override {
        form_.Schetchik->setEnabled(false);
        form_.loaded();
        form_.show();
        form_.broadcasts.clear();
    }

    void goOnline() {
        form_.ServerCalendarRequested = true;
        for (const char* datagram : {"MANAGER", "O!M"})
            form_.port.deliver(datagram, kManager);
        form_.presence().age();
        ASSERT_TRUE(form_.Online());
    }
    TSchedulerEvent* addEvent(const std::string& caption, Variant resources) {
        // 46000.375 is day 46000 at 9:00, as 0.375 * 24 = 9; AddEventTo ends it an hour later. The
        // resource is set before PostEvents() so that the event is posted complete.
        TSchedulerEvent* event = AddEventTo(caption, 46000.375);
        event->SetResourceID(resources);
        form_.Storage.PostEvents();
        return event;
    }
    TSchedulerEvent* AddEventTo(const std::string& caption, double start) {
        TSchedulerEvent* event = form_.Storage.createEvent();
        event->SetCaption(caption);
        event->SetStart(start);
        event->SetFinish(start + 1.0 / 24);
        return event;
    }
    // Tells that the broadcast came at least once since the list was last cleared, not how often,
    // so a second upload needs a clear() first.
    bool announced() const { return form_.broadcasts.contains("IamIzmen"); }
    // The My Resource window: the name typed and saved, or left with Cancel.
    void renameTo(std::optional<QString> name) {
        // Both ways out return Rejected, so the command cannot tell a saved name from a cancelled
        // one by the result; the tests vary what kelmoUserV.ini holds instead.
        asked_.drive([name](QDialog& dialog) {
            auto& window = dynamic_cast<TForm4&>(dialog);
            if (!name) {
                window.BtnCancel1->click();
                return int(QDialog::Rejected);
            }
            window.TextEdit1->setText(*name);
            // setText() emits no textEdited as typing would, so the handler for typing is called
            // by hand.
            window.TextEdit1Editing();
            window.btnSave2->click();
            return int(QDialog::Rejected);
        });
        form_.BarButton88Click();
    }

    ProgramFolder folder_;
    DrivingAskService asked_;
    Form form_;
};

TEST_F(CommandsTest, TheCommandsOnTheWholeCalendarFollowItsRights) {
    const char* names[] = {"BarLargeButton11", "BarButton92", "BarLargeButton28"};
    form_.SetMyResourceReadOnly();
    for (const char* name : names) {
        ASSERT_NE(form_.ribbon().button(name), nullptr) << name;
        EXPECT_FALSE(form_.ribbon().button(name)->isEnabled()) << name;
    }
    form_.SetMyResourceWritable();
    for (const char* name : names)
        EXPECT_TRUE(form_.ribbon().button(name)->isEnabled()) << name;
}

TEST_F(CommandsTest, AllEventsOnlineEmptiesTheCalendarAndUploadsIt) {
    goOnline();
    addEvent("Dentist", Variant("WS07"));
    asked_.answer(AskButton::No);
    form_.BarButton38Click();
    EXPECT_EQ(form_.Storage.GetEventCount(), 1) << "No changes nothing";
    EXPECT_FALSE(form_.uploadTimer()->enabled());

    asked_.answer(AskButton::Yes);
    form_.BarButton38Click();
    ASSERT_EQ(asked_.messages().size(), 2);
    EXPECT_EQ(asked_.messages().last().caption, "KelmoScheduler - My Resource");
    EXPECT_EQ(asked_.messages().last().text, "Do you want to delete all events?");
    EXPECT_EQ(form_.Storage.GetEventCount(), 0);
    EXPECT_TRUE(form_.edits().modified());
    // The upload waits for its timer, so the event loop has to run before the broadcast and
    // kelmoschLAN2 can be seen.
    ASSERT_TRUE(waitUntil([&] { return announced(); }));
    EXPECT_TRUE(QFile::exists("kelmoschLAN2"));

    // An empty calendar asks nothing and is uploaded again while online.
    form_.broadcasts.clear();
    form_.BarButton38Click();
    EXPECT_EQ(asked_.messages().size(), 2);
    ASSERT_TRUE(waitUntil([&] { return announced(); }));
}

TEST_F(CommandsTest, RenameMovesTheOwnResourceItsEventsAndPeerRowAndAnnouncesAtOnce) {
    const QHostAddress own("127.0.0.77");
    // Makes the own row in the peer list, which the rename must change in place; it is the row at
    // index 0 below.
    form_.port.deliver("WS07", own);
    addEvent("Dentist", Variant("WS07"));
    addEvent("Shared", Variant::Array({Variant("Anna"), Variant("WS07")}));
    addEvent("Unassigned", Variant());
    AddWeeklySeries(form_.Storage, Variant("WS07"));

    renameTo("Ivan");

    EXPECT_EQ(form_.MyName, "Ivan");
    EXPECT_EQ(ProfileFile("kelmoUserV.ini").readString("MyName", "is", ""), "Ivan");
    const TSchedulerStorageResourceItems& items = form_.Storage.Resources().Items();
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items.GetItem(0)->Name(), "Ivan");
    EXPECT_EQ(items.GetItem(0)->ResourceID().ToString(), "Ivan");
    // The map keeps one entry per caption, so events with the same caption overwrite each other
    // here. The last loop therefore goes through the storage again and checks each event named
    // weekly.
    std::map<std::string, std::vector<std::string>> shares;
    for (int index = 0; index < form_.Storage.GetEventCount(); ++index) {
        const TSchedulerEvent& event = *form_.Storage.GetEvent(index);
        shares[event.Caption()] = resourcesOf(event);
    }
    EXPECT_EQ(shares["Dentist"], std::vector<std::string>{"Ivan"});
    EXPECT_EQ(shares["Shared"], (std::vector<std::string>{"Anna", "Ivan"}));
    EXPECT_EQ(shares["Unassigned"], std::vector<std::string>{"Ivan"});
    EXPECT_EQ(shares["weekly"], std::vector<std::string>{"Ivan"});
    // Three single events plus the series and its two exceptions: 3 + 1 + 2 = 6, so the rename
    // neither loses nor adds any.
    ASSERT_EQ(form_.Storage.GetEventCount(), 6) << "the series with its two exceptions";
    for (int index = 0; index < form_.Storage.GetEventCount(); ++index) {
        const TSchedulerEvent& event = *form_.Storage.GetEvent(index);
        if (event.Caption() == "weekly") {
            EXPECT_EQ(resourcesOf(event), std::vector<std::string>{"Ivan"});
        }
    }
    EXPECT_EQ(form_.presence().peers().at(0).name, "Ivan");
    EXPECT_EQ(form_.broadcasts, QStringList{"Ivan"}) << "at once, before any timer tick";
    // No event loop has run since the command, so the broadcast above was sent by the call itself,
    // while the upload still waits for its timer.
    EXPECT_TRUE(form_.TimerRassylki->enabled());
    EXPECT_TRUE(form_.uploadTimer()->enabled());
    EXPECT_EQ(form_.documentName(), "Ivan");
    EXPECT_EQ(form_.saves, 0);
}

TEST_F(CommandsTest, RenameClosedWithCancelAnnouncesTheNameAgainAndSavesTheOpenFile) {
    // With the name in the settings file, the command announces and saves even after Cancel; the
    // next test leaves the file out and gets neither.
    ProfileFile("kelmoUserV.ini").writeString("MyName", "is", "WS07");
    form_.CurrentFile = "/home/a/Week.kcf";
    renameTo(std::nullopt);
    EXPECT_EQ(form_.MyName, "WS07");
    EXPECT_EQ(form_.broadcasts, QStringList{"WS07"});
    EXPECT_EQ(form_.documentName(), "WS07  /home/a/Week.kcf");
    EXPECT_EQ(form_.saves, 1);
}

TEST_F(CommandsTest, RenameWithoutASettingsFileAfterCancelChangesNothing) {
    renameTo(std::nullopt);
    EXPECT_FALSE(QFile::exists("kelmoUserV.ini"));
    EXPECT_TRUE(form_.broadcasts.isEmpty());
    EXPECT_EQ(form_.MyName, "WS07");
}

TEST_F(CommandsTest, WorkRangeWithoutSundayKeepsTheSchedulersRange) {
    const auto range = [&] {
        const SchedulerViewOptions& options = form_.Scheduler->ViewOptions();
        return std::tuple(options.workDays, options.workStart, options.workFinish);
    };
    const auto before = range();
    {
        // The entries have no Sunday key, and that keeps the old range although Monday and
        // WorkStart are given. The block ends the ProfileFile before the command runs.
        ProfileFile file("kelmoUserV.ini");
        file.writeString("WorkRange", "Monday", "No");
        file.writeString("WorkRange", "WorkStart", "6:00:00");
    }
    asked_.closeModal(QDialog::Rejected);
    form_.BarButton90Click();
    EXPECT_EQ(asked_.modalWindows(), QStringList{"Work Range"});
    EXPECT_EQ(range(), before);

    // Saved by the window: applied at once.
    asked_.drive([](QDialog& dialog) {
        auto& window = dynamic_cast<TForm6&>(dialog);
        window.BtnDefault->click();
        window.days[6]->click();
        window.TimeEdit2->setTime(QTime(18, 30));
        window.btnSave2->click();
        return int(QDialog::Rejected);
    });
    form_.BarButton90Click();
    const SchedulerViewOptions& options = form_.Scheduler->ViewOptions();
    // The mask is 126: bits 1 to 6 set, bit 0 clear. The finish 18:30 becomes 18.5 / 24 = 0.7708
    // of a day, compared with a tolerance because it is a fraction in floating point.
    EXPECT_EQ(options.workDays, 0b1111110);
    EXPECT_NEAR(options.workStart, 8.0 / 24, 1e-9);
    EXPECT_NEAR(options.workFinish, 18.5 / 24, 1e-9);
}

TEST_F(CommandsTest, AGroupCalendarPublishedDuringTheOldEventsWindowIsLoadedAfterIt) {
    // Written after SetUp has already called loaded(), so the group storage is still empty when
    // the window opens.
    writeCalendarFile("kelmoschLAN", {{"Group meeting", "WS07"}, {"Anna's visit", "Anna"}});
    goOnline();
    // Runs inside BarButton92Click(), between opening and closing the window: the manager's call
    // and the finished download arrive while the edit guard is up, so the reload is noted and put
    // off.
    asked_.drive([&](QDialog& dialog) {
        EXPECT_TRUE(form_.exchange().EventEditing());
        form_.port.deliver("Zabiraite", kManager);
        writeCalendarFile("kelmoschLAN", {{"Manager's review", "WS07"}, {"Anna's visit", "Anna"}});
        form_.exchange().downloadEnded(true);
        EXPECT_TRUE(form_.exchange().GroupReloadPending());
        EXPECT_EQ(captions(form_.groupStorage()), std::vector<std::string>{}) << "not yet";
        dynamic_cast<TForm9&>(dialog).BtnCancel1->click();
        return int(QDialog::Rejected);
    });
    form_.BarButton92Click();
    EXPECT_FALSE(form_.exchange().EventEditing());
    EXPECT_FALSE(form_.exchange().GroupReloadPending());
    // Checked without waiting: here the upload does not go through the timer's delay but happens
    // before the call returns.
    EXPECT_TRUE(announced()) << "the own calendar goes up before the reload";
    EXPECT_EQ(captions(form_.groupStorage()),
              (std::vector<std::string>{"Manager's review", "Anna's visit"}));
    EXPECT_TRUE(captions(form_.Storage).empty())
        << "as the window left it, for the manager's merge";
    EXPECT_TRUE(form_.edits().modified());
}

// The Traffic Management window: the adapter line chosen and saved, or Cancel.
int chooseAdapter(QDialog& dialog, int line) {
    auto& window = dynamic_cast<TNetworkSetup&>(dialog);
    window.lbNIC->setCurrentRow(line);
    window.btnSave2->click();
    return int(QDialog::Rejected);
}

class NetworkInterfacesTest : public CommandsTest {
protected:
    // Done in the constructor because googletest runs it before SetUp(), where loaded() starts the
    // form; the two adapters are then there from the start.
    NetworkInterfacesTest() {
        form_.IPInfo1.adapters = [] {
            return QList<NetworkAdapter>{testAdapter(1, "127.0.0.77"),
                                         testAdapter(2, "127.0.0.78")};
        };
    }
};

TEST_F(NetworkInterfacesTest, TheSameAdapterKeepsTheProgramRunning) {
    asked_.drive([](QDialog& dialog) { return chooseAdapter(dialog, 0); });
    form_.BarLargeButton31Click();
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(asked_.messages().isEmpty());
    EXPECT_TRUE(form_.broadcasts.isEmpty());
}

TEST_F(NetworkInterfacesTest, AnotherAdapterLeavesTheNetworkAndClosesAskingOnlyWithChanges) {
    asked_.drive([](QDialog& dialog) { return chooseAdapter(dialog, 1); });
    form_.BarLargeButton31Click();
    EXPECT_EQ(form_.AdapterLabel->text(), "2");
    EXPECT_EQ(form_.broadcasts, QStringList{"n!o"}) << "once, the close adds none";
    ASSERT_EQ(asked_.messages().size(), 1) << "no save question";
    EXPECT_EQ(asked_.messages().first().text, "Please reload the KelmoUser!!");
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.TimerRassylki->enabled());
}

TEST_F(NetworkInterfacesTest, CancellingTheSaveQuestionKeepsTheAdapterAndTheChanges) {
    form_.edits().setModified(true);
    asked_.drive([](QDialog& dialog) { return chooseAdapter(dialog, 1); });
    // Cancel must stop the command before anything is applied: label, modified flag and window
    // stay, and no n!o goes out.
    asked_.answer(AskButton::Cancel);
    form_.BarLargeButton31Click();
    ASSERT_EQ(asked_.messages().size(), 1);
    EXPECT_EQ(asked_.messages().first().text, "Save changes before quitting?");
    EXPECT_EQ(form_.AdapterLabel->text(), "1");
    EXPECT_TRUE(form_.edits().modified());
    EXPECT_TRUE(form_.isVisible());
    EXPECT_TRUE(form_.broadcasts.isEmpty());

    // Answered Yes: saved, then the program leaves.
    asked_.drive([](QDialog& dialog) { return chooseAdapter(dialog, 1); });
    asked_.answer(AskButton::Yes);
    form_.BarLargeButton31Click();
    // SaveBeforeQuitting() just counts here, so the modified flag is cleared by the form itself
    // and not by the save.
    EXPECT_EQ(form_.saves, 1);
    EXPECT_FALSE(form_.isVisible());
    EXPECT_FALSE(form_.edits().modified());
}

} // namespace
