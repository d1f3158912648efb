// Fetch and merge of changed user calendars, against user programs' serving
// sockets on loopback addresses of their own.
#include "manager-app/exchange/user_calendar_fetch.h"
#include "platform/app/scripted_ask_service.h"
#include "shared-app/transfer/transfer_client.h"
#include "shared-app/transfer/transfer_ports.h"
#include "tests/manager-app/fake_users.h"
#include "tests/support/wait_until.h"

#include <chrono>
#include <gtest/gtest.h>
#include <map>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Drives the manager's fetch pump against fake users and reads the outcome from the group
// calendar, the broadcasts, the count of whole downloads and the first status panel. A test
// announces its users, lets them upload calendars and sends the notice "IamIzmen", which names its
// sender by address alone, so the announcement has to come before the notice. Most tests then step
// the pump by hand through runFetchCycle; those about stalled or busy users let the event loop run
// it instead. The last test stands apart from the fixture and looks at the other direction, the
// manager serving its own calendar.
class ManagerMergeTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        connect();
    }
    // Adds the bool itself, so a fetch that ends without a file adds 0 and downloads_ counts the
    // received ones alone.
    void connect() {
        QObject::connect(&form_.exchange().fetch(), &UserCalendarFetch::ended, &form_,
                         [this](const ChangedUser&, bool received) { downloads_ += received; });
    }
    // The assertion returns from this helper only. After a failure the test body goes on, with the
    // user unknown to the manager.
    void announce(const FakeUser& user) {
        ASSERT_TRUE(user.listening()) << user.address();
        form_.hear(user.name(), user.address());
    }
    // The group calendar as it stands before the users' changes.
    void groupHolds(const std::vector<TestEvent>& events) {
        InUpdate(form_.Storage, [&] {
            // The first event starts at 9:00, as 0.375 of a day is 9 hours. The next ones follow a
            // day apart, at 46011.375 and so on, and each lasts 0.04 day, about 58 minutes, so
            // none overlap.
            double start = 46010.375;
            for (const TestEvent& event : events) {
                TSchedulerEvent* created = form_.Storage.createEvent();
                created->SetCaption(event.caption);
                created->SetStart(start);
                created->SetFinish(start + 0.04);
                // Every name becomes a resource of the event. A merge goes by these names when it
                // decides which events belong to the user fetched.
                for (const std::string& resource : event.resources)
                    created->ShareWithResource(Variant(resource));
                created->Post();
                start += 1;
            }
        });
    }
    // Ticks of VertushkaZabora until the fetch cycle has ended, each once the
    // downloads and a publication then due are over, as the second between
    // two of the pump's ticks leaves them time to.
    void runFetchCycle() {
        // The pump switches its own timer off when nothing is left to do, which ends the loop; 20
        // ticks bound a pump that never does. If the timer is off at the start, the body does not
        // run at all, so a notice must have been heard first.
        for (int tick = 0; tick < 20 && form_.exchange().VertushkaZabora->enabled(); ++tick) {
            form_.exchange().VertushkaZaboraTimer();
            // A failed wait leaves this helper but not the calling test, whose own checks then run
            // on an unfinished cycle.
            ASSERT_TRUE(waitUntil([&] { return !form_.exchange().FetchInProgress(); }, 5000));
            ASSERT_TRUE(publicationsOver());
        }
        // Tells a cycle that ended from one that used up its 20 ticks.
        EXPECT_FALSE(form_.exchange().VertushkaZabora->enabled());
    }
    // The registration of new users goes out 100 ms after it, announced with
    // "Zabiraite"; the test's own broadcasts are counted from then on.
    void registrationsPublished() {
        // Failing here returns from the helper alone, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Call it after the users are announced and before their notices,
        // or the clearing below could drop a broadcast the test wants to count.
        ASSERT_TRUE(publicationsOver());
        EXPECT_TRUE(form_.broadcasts.contains("Zabiraite"))
            << form_.broadcasts.join(' ').toStdString();
        form_.broadcasts.clear();
    }
    // An enabled timer stands for a publication still due. With none due the wait succeeds at
    // once.
    bool publicationsOver() {
        return waitUntil([&] { return !form_.exchange().CalendarPeredacha->enabled(); }, 5000);
    }
    // Counts list entries equal to the whole word, not entries that contain it.
    int announcements(const char* word) const { return int(form_.broadcasts.count(word)); }

    // Members are destroyed in reverse order, so the form goes before the ask service and the
    // folder it works with. Keep the folder first.
    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
    int downloads_ = 0;
};

// ANNA's copy replaces every event that names her: "Old review" goes although BERT shares it, and
// "Dentist" goes because her file lacks it. Events without her, "Keep" and "Mine", stay.
TEST_F(ManagerMergeTest, UsersCopiesReplaceItsEventsWithTheirResourceLists) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.21");
    FakeUser bert(folder_.path(), "BERT", "127.0.0.22");
    announce(anna);
    announce(bert);
    groupHolds({{"Old review", {"ANNA", "BERT"}},
                {"Keep", {"BERT"}},
                {"Mine", {"MGR"}},
                {"Dentist", {"ANNA"}}});
    anna.upload({"ANNA"}, {{"New review", {"ANNA", "BERT"}}, {"Lunch", {"ANNA"}}});
    ASSERT_NO_FATAL_FAILURE(registrationsPublished());
    // Reset after the group events are in place, so that the flag found set below comes from the
    // merge.
    form_.edits().setModified(false);
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    // The strings are a caption, "@" and the resources joined by "+". They are compared in
    // alphabetical order, not in the order in which the events were added.
    EXPECT_EQ(
        eventsOf(form_.Storage),
        (std::vector<std::string>{"Keep@BERT", "Lunch@ANNA", "Mine@MGR", "New review@ANNA+BERT"}));
    EXPECT_TRUE(form_.edits().modified());
    // A publication after a merge is announced with "ZabirVGr" instead of "Zabiraite", and it
    // clears MergePublishFlag, so the next one is an ordinary one again.
    EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"});
    EXPECT_FALSE(form_.exchange().MergePublishFlag);
}

// The copies of a series are added from the last event to the first, so its
// exception stands before it in the group calendar; the next merge of the
// same user deletes the series together with that exception.
TEST_F(ManagerMergeTest, SeriesWithADeletedOccurrenceIsMergedAgainAndAgain) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.34");
    announce(anna);
    groupHolds({{"Mine", {"MGR"}}});
    anna.uploadSeries();
    // The first round has nothing of ANNA's to delete. The second and third must remove the series
    // and exception left by the round before.
    for (int merge = 1; merge <= 3; ++merge) {
        form_.hear("IamIzmen", anna.address());
        runFetchCycle();
        EXPECT_EQ(downloads_, merge);
        // "Stand-up" is listed twice because the series and the exception for its deleted
        // occurrence are stored as two events.
        EXPECT_EQ(eventsOf(form_.Storage),
                  (std::vector<std::string>{"Mine@MGR", "Stand-up@ANNA", "Stand-up@ANNA"}))
            << "merge " << merge;
        // The Mondays are 6, 13, 20 and 27 May, less the deleted one. A lost exception would give
        // 4, and a series left over beside the new copy would give 6 at the second merge.
        EXPECT_EQ(sample::OccurrencesInMay(form_.Storage, "Stand-up"), 3)
            << "four Mondays from 6 May, one deleted; merge " << merge;
    }
}

// An uploaded calendar without events is still a valid answer and empties the user's part of the
// group calendar. "Review" goes too, although the manager shares it.
TEST_F(ManagerMergeTest, UserWithNoEventsIsLeftWithNone) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.23");
    announce(anna);
    groupHolds({{"Dentist", {"ANNA"}}, {"Review", {"ANNA", "MGR"}}, {"Mine", {"MGR"}}});
    anna.upload({"ANNA"}, {});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Mine@MGR"});
}

// All three notices are in before the pump's first tick. Each user is downloaded once, and the
// publication waits for the last of them instead of following every merge.
TEST_F(ManagerMergeTest, ThreeMarkedUsersThreeDownloadsOnePublication) {
    std::vector<std::unique_ptr<FakeUser>> users;
    const char* names[] = {"ANNA", "BERT", "CARL"};
    const char* addresses[] = {"127.0.0.24", "127.0.0.25", "127.0.0.26"};
    for (int index = 0; index < 3; ++index) {
        users.push_back(std::make_unique<FakeUser>(folder_.path(), names[index], addresses[index]));
        announce(*users.back());
        users.back()->upload({names[index]},
                             {{std::string("Task of ") + names[index], {names[index]}}});
    }
    // Clears the "Zabiraite" of the three registrations before the notices arrive.
    ASSERT_NO_FATAL_FAILURE(registrationsPublished());
    for (const auto& user : users)
        form_.hear("IamIzmen", user->address());
    runFetchCycle();
    EXPECT_EQ(downloads_, 3);
    EXPECT_EQ(announcements("ZabirVGr"), 1);
    EXPECT_EQ(
        eventsOf(form_.Storage),
        (std::vector<std::string>{"Task of ANNA@ANNA", "Task of BERT@BERT", "Task of CARL@CARL"}));
}

TEST_F(ManagerMergeTest, FileNamingAnotherUserIsRefused) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.27");
    announce(anna);
    // Makes BERT a known user with an event of his own, so accepting ANNA's file would visibly
    // replace "Bert's day". Nothing is fetched from this address, as no notice comes from it.
    form_.hear("BERT", "10.213.0.3");
    groupHolds({{"Bert's day", {"BERT"}}, {"Anna's day", {"ANNA"}}});
    anna.upload({"BERT"}, {{"Forged", {"BERT"}}});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    // The transfer itself succeeds and is counted. It is the section name inside the file, checked
    // against the user it was fetched from, that stops the merge.
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(eventsOf(form_.Storage),
              (std::vector<std::string>{"Anna's day@ANNA", "Bert's day@BERT"}));
    EXPECT_TRUE(form_.statusPanels().panelText(0).contains("names BERT, not ANNA"))
        << form_.statusPanels().panelText(0).toStdString();
}

// A fetched file that cannot be loaded never replaces the user's calendar
// fetched before: it is refused on the error output, and nothing of it is
// merged into the group calendar.
TEST_F(ManagerMergeTest, AFetchedCalendarThatCannotBeLoadedIsRefusedAndTheOldOneKept) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.39");
    announce(anna);
    anna.upload({"ANNA"}, {{"Lunch", {"ANNA"}}});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    ASSERT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
    // Kept as raw bytes, so the comparison after the second fetch shows any change to the file,
    // not just a change in its events.
    const std::optional<std::string> fetchedBefore = readWholeFile("kelmoschLAN2");
    ASSERT_TRUE(fetchedBefore.has_value());

    std::vector<TestEvent> many;
    for (int day = 0; day < 8; ++day)
        many.push_back({"Changed " + std::to_string(day), {"ANNA"}});
    anna.uploadCutShort({"ANNA"}, many);
    // Capturing starts before the notice and ends after the cycle, so that the refusal, printed
    // while the cycle runs, falls inside it.
    testing::internal::CaptureStderr();
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("\"kelmoschLAN2\" is no calendar that can be loaded"), std::string::npos)
        << errors;
    // Still 1 after two fetches: the refused file is reported as not received.
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(readWholeFile("kelmoschLAN2"), fetchedBefore);
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
}

TEST_F(ManagerMergeTest, ReadUserIsFetchedButNotMerged) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.28");
    announce(anna);
    // Row 1 belongs to the first user announced, so the announcement has to come before this.
    form_.rights().setValue(1, RightsModel::kRightsColumn, "Read");
    groupHolds({{"Anna's day", {"ANNA"}}});
    anna.upload({"ANNA"}, {{"Changed", {"ANNA"}}});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    // Rights are applied at the merge, not at the fetch: the file arrives and counts, but
    // "Changed" stays out of the group calendar.
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Anna's day@ANNA"});
    EXPECT_TRUE(form_.statusPanels().panelText(0).contains("may only read"));
}

TEST_F(ManagerMergeTest, RefusedConnectionDoesNotStopThePump) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.29");
    form_.hear("GONE", "127.0.0.30"); // nobody listens there
    announce(anna);
    anna.upload({"ANNA"}, {{"Lunch", {"ANNA"}}});
    ASSERT_NO_FATAL_FAILURE(registrationsPublished());
    // The unreachable user gives notice first, so ANNA's fetch depends on the pump moving on after
    // the refused connection.
    form_.hear("IamIzmen", "127.0.0.30");
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
    EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"});
}

// A user that keeps its fetch open (silent, a byte now and then, or 3000
// bytes a second) holds up nobody: the others' changes are merged and
// published meanwhile, and the slow fetch ends, saying why.
TEST_F(ManagerMergeTest, AStalledOrTricklingUserHoldsUpNobodyAndItsFetchEnds) {
    // The fetch measures time on this variable, which the lambda reads by reference. Its limits
    // therefore pass when the test moves the variable on, not while it waits in real time.
    std::chrono::milliseconds now{0};
    form_.exchange().fetch().setClock([&] { return now; });
    // SILENT and TRICKLE move 0 and 3 bytes in 30 seconds and end on the check for movement. SLOW
    // moves 90000 in that time and passes it, but at 3000 bytes a second 1048576 bytes would take
    // about 350 seconds, so the limit on the whole transfer ends it.
    const struct Case {
        const char* name;
        const char* address;
        int bytesPerStep; // every 10 s
        const char* why;
    } cases[] = {
        {"SILENT", "127.0.0.36", 0, "bytes moved in 30 seconds"},
        {"TRICKLE", "127.0.0.38", 1, "bytes moved in 30 seconds"},
        {"SLOW", "127.0.0.39", 30000,
         "the transfer of 1048576 bytes did not end within 38 seconds"},
    };
    for (const Case& c : cases) {
        // Both users live for one case only, which frees ANNA's address for the next.
        StallingUser stalling(c.address);
        FakeUser anna(folder_.path(), "ANNA", "127.0.0.37");
        ASSERT_TRUE(stalling.listening());
        form_.hear(c.name, stalling.address());
        announce(anna);
        anna.upload({"ANNA"}, {{std::string("Lunch with ") + c.name, {"ANNA"}}});
        form_.exchange().CalendarPeredacha->setEnabled(false); // the registrations' publication
        form_.broadcasts.clear();
        form_.hear("IamIzmen", stalling.address());
        form_.hear("IamIzmen", anna.address());
        // The clock stands still during this wait, so ANNA's change has to get through while the
        // first fetch is open, not after a limit has closed it.
        EXPECT_TRUE(waitUntil([&] { return form_.broadcasts.contains("ZabirVGr"); }, 5000))
            << c.name << " holds up the others";
        // ANNA's event from the case before is gone, replaced by her new copy.
        EXPECT_EQ(eventsOf(form_.Storage),
                  std::vector<std::string>{std::string("Lunch with ") + c.name + "@ANNA"});
        // Four steps of 10 seconds take the clock to 40, past both limits. The fetch must still be
        // open at 0, 10 and 20 seconds; at 30 the check for movement may already have ended it, so
        // step 4 asks nothing. The clock is not set back between cases, and the second one starts
        // at 40 seconds.
        for (int step = 1; step <= 4; ++step) {
            if (step <= 3) {
                EXPECT_TRUE(form_.exchange().FetchInProgress()) << c.name << " at " << now.count();
            }
            now += std::chrono::seconds(10);
            stalling.trickle(c.bytesPerStep);
            runEvents(1200); // a check of the transfer's progress
        }
        EXPECT_TRUE(waitUntil([&] { return !form_.exchange().FetchInProgress(); }, 3000))
            << c.name << " keeps the fetch open";
        EXPECT_TRUE(form_.statusPanels().panelText(0).contains(c.why))
            << form_.statusPanels().panelText(0).toStdString();
        // The failed fetch changes nothing in the group calendar and brings no second publication.
        EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"}) << c.name;
    }
}

// A user that repeats "IamIzmen" every 400 ms, as a program gone wrong
// might, is fetched in its turn like the others; the group calendar still
// goes out with every user's last change, and the busy user's own last
// change is fetched after it stops.
TEST_F(ManagerMergeTest, AUserThatKeepsNoticingHoldsUpNobody) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.40");
    FakeUser bert(folder_.path(), "BERT", "127.0.0.41");
    FakeUser carl(folder_.path(), "CARL", "127.0.0.42");
    for (FakeUser* user : {&anna, &bert, &carl}) {
        announce(*user);
        const std::string name = user->name();
        user->upload({name}, {{"Task of " + name, {name}}});
    }
    form_.exchange().CalendarPeredacha->setEnabled(false);
    form_.broadcasts.clear();
    // BERT and CARL give notice once, before ANNA's stream of notices begins.
    form_.hear("IamIzmen", bert.address());
    form_.hear("IamIzmen", carl.address());
    // Reads the tasks back from the published file. A file that is missing or cannot be loaded
    // counts as an empty list, so polling goes on instead of the test ending on an exception.
    auto publishedTasks = [] {
        try {
            return eventsOf(
                *CalendarFileReader("kelmoschLAN").LoadEvents(LoadFallback::WithoutSyncIDField));
        } catch (const std::exception&) {
            return std::vector<std::string>{};
        }
    };
    // Nothing follows the "@" because events read back from the file list no resource names here.
    const std::vector<std::string> everyone{"Task of ANNA@", "Task of BERT@", "Task of CARL@"};
    bool published = false;
    // At most 20 notices 400 ms apart, about 8 seconds in all.
    for (int notice = 0; notice < 20 && !published; ++notice) {
        form_.hear("IamIzmen", anna.address());
        runEvents(400);
        // The announcement alone is not enough, as an earlier publication may hold only some of
        // the tasks. The file has to contain all three.
        published = form_.broadcasts.contains("ZabirVGr") && publishedTasks() == everyone;
    }
    EXPECT_TRUE(published) << "nothing went out while ANNA kept noticing";

    anna.upload({"ANNA"}, {{"Last task of ANNA", {"ANNA"}}});
    form_.hear("IamIzmen", anna.address());
    EXPECT_TRUE(waitUntil(
        [&] {
            return publishedTasks() ==
                   std::vector<std::string>{"Last task of ANNA@", "Task of BERT@", "Task of CARL@"};
        },
        5000));
}

TEST_F(ManagerMergeTest, OlderFetchedFileIsNeverMergedAgain) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.31");
    FakeUser bert(folder_.path(), "BERT", "127.0.0.32");
    announce(anna);
    announce(bert);
    anna.upload({"ANNA"}, {{"Lunch", {"ANNA"}}});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    groupHolds({{"Bert's day", {"BERT"}}});
    // The failed fetch must not fall back on the file fetched from ANNA: merged as BERT's it would
    // cost him "Bert's day". The count of downloads stays at 1.
    form_.hear("IamIzmen", bert.address()); // BERT has no file to give
    runFetchCycle();
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(eventsOf(form_.Storage), (std::vector<std::string>{"Bert's day@BERT", "Lunch@ANNA"}));
}

TEST_F(ManagerMergeTest, DownloadEndingDuringAnEditIsMergedAfterTheEdit) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.33");
    announce(anna);
    anna.upload({"ANNA"}, {{"Lunch", {"ANNA"}}});
    form_.hear("IamIzmen", anna.address());
    // Starts the fetch by hand, and the edit begins before the test waits for the download, so the
    // file arrives while editing is on.
    form_.exchange().VertushkaZaboraTimer();
    emit form_.Scheduler->beforeEditing(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !form_.exchange().FetchInProgress(); }, 5000));
    EXPECT_EQ(form_.Storage.GetEventCount(), 0);
    // A tick during the edit neither fetches nor merges, yet the pump has to stay enabled:
    // runFetchCycle below does nothing with the timer off, and the fetched file would stay
    // unmerged.
    form_.exchange().VertushkaZaboraTimer();
    EXPECT_FALSE(form_.exchange().FetchInProgress()) << "no fetch while editing";
    emit form_.Scheduler->afterEditing(nullptr);
    runFetchCycle();
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
}

} // namespace

namespace {

TEST(ManagerServing, GroupCalendarGoesOnlyToAddressesInThePeerList) {
    ProgramFolder folder;
    ScriptedAskService asked;
    IsolatedManager form("127.0.0.78");
    form.loadWithoutTimers();
    ASSERT_TRUE(form.exchange().ServerSocket1->isListening());
    // There has to be a file to give, or the stranger's empty hands would prove nothing.
    form.exchange().PublishGroupCalendar();
    // The download goes to a folder of its own because it bears the same name as the file the
    // manager serves.
    QDir().mkdir("user");
    TransferClient download("kelmoschLAN");
    download.setFolder("user");
    // Empty while a transfer runs. Both signals fill it, so the waits end on a refusal as well as
    // on a whole file.
    std::optional<bool> received;
    QObject::connect(&download, &TransferClient::disconnected,
                     [&](bool whole) { received = whole; });
    QObject::connect(&download, &TransferClient::failed, [&] { received = false; });

    ASSERT_TRUE(download.request(QHostAddress("127.0.0.78"), kManagerPort));
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_FALSE(*received) << "a stranger gets nothing";
    EXPECT_FALSE(QFile::exists("user/kelmoschLAN"));

    form.hear("ANNA", "127.0.0.1"); // loopback connections come from here
    // Without this the next wait would end at once on the first answer.
    received.reset();
    ASSERT_TRUE(download.request(QHostAddress("127.0.0.78"), kManagerPort));
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_TRUE(*received);
    EXPECT_TRUE(QFile::exists("user/kelmoschLAN"));
    // A flag left set would make PublishGroupCalendar put off every later publication.
    EXPECT_FALSE(form.exchange().TransferBusy) << "cleared after every step";
}

} // namespace
