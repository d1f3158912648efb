// Fetch and merge of changed user calendars, against user programs' serving
// sockets on loopback addresses of their own.
#include "platform/app/scripted_ask_service.h"
#include "platform/files/whole_file.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/support/scheduler_sample.h"
#include "tests/support/wait_until.h"
#include "user-app/calendar/calendar_stream_length.h"
#include "user-app/transfer/transfer_client.h"
#include "user-app/transfer/transfer_header.h"
#include "user-app/transfer/transfer_server.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <gtest/gtest.h>
#include <map>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// A user program's ServerSocket2, serving its ".\kelmoschLAN2".
class FakeUser {
public:
    FakeUser(const QString& root, const char* name, const char* address)
        : name_(name), address_(address), folder_(root + "/" + name) {
        QDir().mkpath(folder_);
        server_.setFolder(folder_);
        listening_ = server_.listen(ManagerForm::kUserPort, QHostAddress(address));
    }
    void upload(const std::vector<std::string>& sections, const std::vector<TestEvent>& events) {
        writeCalendar((folder_ + "/kelmoschLAN2").toStdString(), sections, events);
    }
    // The user's own section and a weekly series with one deleted occurrence.
    void uploadSeries() {
        std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
        InUpdate(*store, [&] {
            AddNamedResource(*store, name_);
            sample::AddStandUpWithDeletedOccurrence(*store, name_);
        });
        WriteCalendarFile((folder_ + "/kelmoschLAN2").toStdString(), *store, 2, true);
    }
    // An upload cut short in its last event.
    void uploadCutShort(const std::vector<std::string>& sections,
                        const std::vector<TestEvent>& events) {
        const std::string path = (folder_ + "/kelmoschLAN2").toStdString();
        writeCalendar(path, sections, events);
        const std::string bytes = *readWholeFile(path);
        writeFileAtomically(path, bytes.substr(0, CalendarStreamLength(bytes) - 40));
    }
    const char* name() const { return name_; }
    const char* address() const { return address_; }
    bool listening() const { return listening_; }

private:
    const char* name_;
    const char* address_;
    QString folder_;
    TransferServer server_{"kelmoschLAN2"};
    bool listening_ = false;
};

// A user program that answers the manager's request with the header of a
// large file and then sends a byte only when told.
class StallingUser {
public:
    explicit StallingUser(const char* address) : address_(address) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            QObject::connect(peer_, &QTcpSocket::readyRead, [this] {
                peer_->readAll();
                const std::string header =
                    TransferHeader{kTheFileFollows, -1, 1 << 20, 0, "kelmoschLAN2"}.toBytes();
                peer_->write(header.data(), qint64(header.size()));
            });
        });
        listening_ = server_.listen(QHostAddress(address), ManagerForm::kUserPort);
    }
    void trickle() {
        if (peer_)
            peer_->write("x", 1);
    }
    const char* address() const { return address_; }
    bool listening() const { return listening_; }

private:
    const char* address_;
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    bool listening_ = false;
};

class ManagerMergeTest : public testing::Test {
protected:
    void SetUp() override {
        form_.loadWithoutTimers();
        connect();
    }
    void connect() {
        QObject::connect(form_.fetch().ClientSocket2, &TransferClient::disconnected, &form_,
                         [this](bool received) { downloads_ += received ? 1 : 0; });
    }
    void announce(const FakeUser& user) {
        ASSERT_TRUE(user.listening()) << user.address();
        form_.hear(user.name(), user.address());
    }
    // The group calendar as it stands before the users' changes.
    void groupHolds(const std::vector<TestEvent>& events) {
        InUpdate(form_.Storage, [&] {
            double start = 46010.375;
            for (const TestEvent& event : events) {
                TSchedulerEvent* created = form_.Storage.createEvent();
                created->SetCaption(event.caption);
                created->SetStart(start);
                created->SetFinish(start + 0.04);
                for (const std::string& resource : event.resources)
                    created->ShareWithResource(Variant(resource));
                created->Post();
                start += 1;
            }
        });
    }
    // Ticks of VertushkaZabora until the fetch cycle has ended.
    void runFetchCycle() {
        for (int tick = 0; tick < 20 && form_.fetch().VertushkaZabora->enabled(); ++tick) {
            form_.fetch().VertushkaZaboraTimer();
            ASSERT_TRUE(waitUntil([&] { return !form_.fetch().FetchInProgress; }, 5000));
        }
        EXPECT_FALSE(form_.fetch().VertushkaZabora->enabled());
    }
    int announcements(const char* word) const { return int(form_.broadcasts.count(word)); }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    IsolatedManager form_;
    int downloads_ = 0;
};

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
    form_.broadcasts.clear();
    form_.Modified = false;
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    EXPECT_EQ(
        eventsOf(form_.Storage),
        (std::vector<std::string>{"Keep@BERT", "Lunch@ANNA", "Mine@MGR", "New review@ANNA+BERT"}));
    EXPECT_TRUE(form_.Modified);
    EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"});
    EXPECT_FALSE(form_.publication().MergePublishFlag);
}

// The copies of a series are added from the last event to the first, so its
// exception stands before it in the group calendar; the next merge of the
// same user deletes the series together with that exception.
TEST_F(ManagerMergeTest, SeriesWithADeletedOccurrenceIsMergedAgainAndAgain) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.34");
    announce(anna);
    groupHolds({{"Mine", {"MGR"}}});
    anna.uploadSeries();
    for (int merge = 1; merge <= 3; ++merge) {
        form_.hear("IamIzmen", anna.address());
        runFetchCycle();
        EXPECT_EQ(downloads_, merge);
        EXPECT_EQ(eventsOf(form_.Storage),
                  (std::vector<std::string>{"Mine@MGR", "Stand-up@ANNA", "Stand-up@ANNA"}))
            << "merge " << merge;
        EXPECT_EQ(sample::OccurrencesInMay(form_.Storage, "Stand-up"), 3)
            << "four Mondays from 6 May, one deleted; merge " << merge;
    }
}

TEST_F(ManagerMergeTest, UserWithNoEventsIsLeftWithNone) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.23");
    announce(anna);
    groupHolds({{"Dentist", {"ANNA"}}, {"Review", {"ANNA", "MGR"}}, {"Mine", {"MGR"}}});
    anna.upload({"ANNA"}, {});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Mine@MGR"});
}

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
    form_.broadcasts.clear();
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
    form_.hear("BERT", "10.213.0.3");
    groupHolds({{"Bert's day", {"BERT"}}, {"Anna's day", {"ANNA"}}});
    anna.upload({"BERT"}, {{"Forged", {"BERT"}}});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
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
    const std::optional<std::string> fetchedBefore = readWholeFile("kelmoschLAN2");
    ASSERT_TRUE(fetchedBefore.has_value());

    std::vector<TestEvent> many;
    for (int day = 0; day < 8; ++day)
        many.push_back({"Changed " + std::to_string(day), {"ANNA"}});
    anna.uploadCutShort({"ANNA"}, many);
    testing::internal::CaptureStderr();
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("\"kelmoschLAN2\" is no calendar that can be loaded"), std::string::npos)
        << errors;
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(readWholeFile("kelmoschLAN2"), fetchedBefore);
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
}

TEST_F(ManagerMergeTest, ReadUserIsFetchedButNotMerged) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.28");
    announce(anna);
    form_.tvResources->setValue(1, ResourcesTable::kRightsColumn, "Read");
    groupHolds({{"Anna's day", {"ANNA"}}});
    anna.upload({"ANNA"}, {{"Changed", {"ANNA"}}});
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    EXPECT_EQ(downloads_, 1);
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Anna's day@ANNA"});
    EXPECT_TRUE(form_.statusPanels().panelText(0).contains("may only read"));
}

TEST_F(ManagerMergeTest, RefusedConnectionDoesNotStopThePump) {
    FakeUser anna(folder_.path(), "ANNA", "127.0.0.29");
    form_.hear("GONE", "127.0.0.30"); // nobody listens there
    announce(anna);
    anna.upload({"ANNA"}, {{"Lunch", {"ANNA"}}});
    form_.broadcasts.clear();
    form_.hear("IamIzmen", "127.0.0.30");
    form_.hear("IamIzmen", anna.address());
    runFetchCycle();
    EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
    EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"});
}

// A user that keeps the fetch open (silent, or a byte now and then) loses
// it, and the pump goes on to the next marked user.
TEST_F(ManagerMergeTest, AbandonedFetchMovesThePumpOnToTheNextUser) {
    std::chrono::milliseconds now{0};
    form_.fetch().ClientSocket2->setClock([&] { return now; });
    const struct Case {
        const char* name;
        const char* address;
        bool trickles;
    } cases[] = {{"SILENT", "127.0.0.36", false}, {"TRICKLE", "127.0.0.38", true}};
    for (const Case& c : cases) {
        StallingUser stalling(c.address);
        FakeUser anna(folder_.path(), "ANNA", "127.0.0.37");
        ASSERT_TRUE(stalling.listening());
        form_.hear(c.name, stalling.address());
        announce(anna);
        anna.upload({"ANNA"}, {{"Lunch", {"ANNA"}}});
        form_.CalendarPeredacha->setEnabled(false); // the registrations' publication
        form_.broadcasts.clear();
        form_.hear("IamIzmen", stalling.address());
        form_.hear("IamIzmen", anna.address());
        form_.fetch().VertushkaZaboraTimer();
        ASSERT_TRUE(form_.fetch().FetchInProgress);
        for (int step = 1; step <= 3; ++step) {
            runEvents(300);
            now += std::chrono::seconds(20);
            if (c.trickles)
                stalling.trickle();
            runEvents(1200); // a check of the transfer's progress
        }
        EXPECT_FALSE(form_.fetch().FetchInProgress) << c.name << " keeps the fetch open";
        runFetchCycle();
        EXPECT_EQ(eventsOf(form_.Storage), std::vector<std::string>{"Lunch@ANNA"});
        EXPECT_EQ(form_.broadcasts, QStringList{"ZabirVGr"});
    }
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
    form_.fetch().VertushkaZaboraTimer();
    form_.SchedulerBeforeEditing(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !form_.fetch().FetchInProgress; }, 5000));
    EXPECT_EQ(form_.Storage.GetEventCount(), 0);
    form_.fetch().VertushkaZaboraTimer();
    EXPECT_FALSE(form_.fetch().FetchInProgress) << "no fetch while editing";
    form_.SchedulerAfterEditing(nullptr);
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
    ASSERT_TRUE(form.publication().ServerSocket1->isListening());
    form.PublishGroupCalendar();
    QDir().mkdir("user");
    TransferClient download("kelmoschLAN");
    download.setFolder("user");
    std::optional<bool> received;
    QObject::connect(&download, &TransferClient::disconnected,
                     [&](bool whole) { received = whole; });
    QObject::connect(&download, &TransferClient::failed, [&] { received = false; });

    ASSERT_TRUE(download.request(QHostAddress("127.0.0.78"), ManagerForm::kServerPort));
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_FALSE(*received) << "a stranger gets nothing";
    EXPECT_FALSE(QFile::exists("user/kelmoschLAN"));

    form.hear("ANNA", "127.0.0.1"); // loopback connections come from here
    received.reset();
    ASSERT_TRUE(download.request(QHostAddress("127.0.0.78"), ManagerForm::kServerPort));
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_TRUE(*received);
    EXPECT_TRUE(QFile::exists("user/kelmoschLAN"));
    EXPECT_FALSE(form.publication().TransferBusy) << "cleared after every step";
}

} // namespace
