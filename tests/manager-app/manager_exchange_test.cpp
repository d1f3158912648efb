// The manager's exchange with the user programs on its own, behind a fake
// host: the line of changed users, the downloads side by side, the rhythm of
// the publications and the edits that hold the fetch back. The users serve
// their calendars on loopback addresses of their own.
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/exchange/user_calendar_fetch.h"
#include "tests/manager-app/fake_users.h"
#include "tests/support/wait_until.h"

#include <deque>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

class FakeExchangeHost : public ManagerExchangeHost {
public:
    struct Row {
        std::string name;
        QString address;
        bool changed = false;
    };

    bool Serving() const override { return serving; }
    std::vector<ChangedUser> MarkChanged(const QString& address) override {
        std::vector<ChangedUser> users;
        for (Row& row : rows) {
            if (row.address == address) {
                row.changed = true;
                users.push_back({row.name, row.address});
            }
        }
        return users;
    }
    bool TakeChangedUser(const ChangedUser& user) override {
        for (Row& row : rows) {
            if (row.name == user.name && row.address == user.address) {
                row.changed = false;
                taken.push_back(user.name);
                return true;
            }
        }
        return false;
    }
    std::optional<std::string> RightsOf(const std::string& user) const override {
        for (const Row& row : rows) {
            if (row.name == user)
                return "Write";
        }
        return std::nullopt;
    }
    void ChangeGroupCalendar(const std::function<void(TSchedulerStorage&)>& steps) override {
        steps(*group);
    }
    const TSchedulerStorage& GroupCalendar() const override { return *group; }
    int ResourcesPerPage() const override { return 2; }
    std::vector<ResourceRow> ResourceRows() const override {
        std::vector<ResourceRow> table;
        for (const Row& row : rows)
            table.push_back({row.name, "Write", "Yes"});
        return table;
    }
    bool IsKnownPeer(const QHostAddress&) const override { return true; }
    bool Broadcast(const std::string& datagram) override {
        broadcasts.append(QString::fromStdString(datagram));
        return true;
    }
    void Note(const QString& text) override { notes.append(text); }
    void ShowNote(const QString&) override {}

    bool serving = true;
    std::vector<Row> rows;
    std::vector<std::string> taken;
    QStringList broadcasts;
    QStringList notes;
    std::unique_ptr<TSchedulerStorage> group = MakeProgramStore();
};

class ManagerExchangeTest : public testing::Test {
protected:
    // The users, each with one task of its own in its calendar, on addresses
    // from 127.0.1.<first> on, which no other test uses at the same time.
    void addUsers(int first, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            addresses_.push_back("127.0.1." + std::to_string(first + int(addresses_.size())));
            users_.push_back(
                std::make_unique<FakeUser>(folder_.path(), name, addresses_.back().c_str()));
            ASSERT_TRUE(users_.back()->listening()) << name;
            users_.back()->upload({name}, {{std::string("Task of ") + name, {name}}});
            host_.rows.push_back({name, QString::fromStdString(addresses_.back())});
        }
    }
    void notice(size_t user) { exchange_.userChanged(users_.at(user)->address()); }
    // The pump's ticks are the test's to give.
    void tickByHand() { exchange_.VertushkaZabora->setInterval(24 * 3600 * 1000); }
    bool downloadsEnd() {
        return waitUntil([&] { return !exchange_.FetchInProgress(); });
    }

    ProgramFolder folder_;
    FakeExchangeHost host_;
    ManagerExchange exchange_{host_};
    std::deque<std::string> addresses_; // the users keep pointers to them
    std::vector<std::unique_ptr<FakeUser>> users_;
};

// Four downloads at once; the first user, noticing again and again while it
// is fetched, goes once more, after those that waited before it.
TEST_F(ManagerExchangeTest, UsersAreFetchedInTurnAndRepeatedNoticesCountOnce) {
    ASSERT_NO_FATAL_FAILURE(addUsers(10, {"ANNA", "BERT", "CARL", "DORA", "ERIK", "FRAN"}));
    for (size_t user = 0; user < users_.size(); ++user)
        notice(user);
    for (int again = 0; again < 5; ++again)
        notice(0);
    EXPECT_EQ(host_.taken, (std::vector<std::string>{"ANNA", "BERT", "CARL", "DORA"}));
    ASSERT_TRUE(waitUntil([&] { return host_.broadcasts.contains("ZabirVGr"); }, 5000));
    EXPECT_EQ(host_.taken,
              (std::vector<std::string>{"ANNA", "BERT", "CARL", "DORA", "ERIK", "FRAN", "ANNA"}));
    EXPECT_EQ(eventsOf(*host_.group).size(), 6u) << "every task once";
    EXPECT_FALSE(exchange_.MergePublishFlag);
    EXPECT_TRUE(waitUntil([&] { return !exchange_.VertushkaZabora->enabled(); }, 3000))
        << "the pump rests when all is published";
}

// A user that keeps noticing keeps the line from ever running empty; the
// merges still go out at the second tick after them.
TEST_F(ManagerExchangeTest, MergesArePublishedAtTheSecondTickWhileAUserKeepsComing) {
    ASSERT_NO_FATAL_FAILURE(addUsers(20, {"ANNA", "BERT"}));
    tickByHand();
    notice(1);
    ASSERT_TRUE(downloadsEnd());
    for (int tick = 1; tick <= 2; ++tick) {
        notice(0);
        EXPECT_TRUE(host_.broadcasts.isEmpty()) << "tick " << tick;
        exchange_.VertushkaZaboraTimer();
    }
    EXPECT_EQ(host_.broadcasts, QStringList{"ZabirVGr"});
    EXPECT_EQ(eventsOf(*host_.group), std::vector<std::string>{"Task of BERT@"});

    // Once nobody waits and nothing is fetched, the next tick publishes.
    ASSERT_TRUE(downloadsEnd());
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(host_.broadcasts, (QStringList{"ZabirVGr", "ZabirVGr"}));
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(host_.broadcasts.size(), 2) << "nothing new to publish";
    EXPECT_FALSE(exchange_.VertushkaZabora->enabled());
}

// The manager's own change goes out first and carries the merge, which is
// still announced as a merge, so the users learn of it as such.
TEST_F(ManagerExchangeTest, AnOwnChangeAfterAMergeLeavesItsAnnouncement) {
    ASSERT_NO_FATAL_FAILURE(addUsers(40, {"ANNA"}));
    tickByHand();
    notice(0);
    ASSERT_TRUE(downloadsEnd());
    exchange_.calendarChanged();
    ASSERT_TRUE(waitUntil([&] { return !host_.broadcasts.isEmpty(); }, 1000));
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(host_.broadcasts, (QStringList{"Zabiraite", "ZabirVGr"}));
}

// A tick that finds the merges due while the manager's own change waits for
// its publication lets the own change go out first, announced as such: a
// merge's announcement would keep it from the users' own calendars.
TEST_F(ManagerExchangeTest, MergesDueMeanwhileLeaveAnOwnChangeItsAnnouncement) {
    ASSERT_NO_FATAL_FAILURE(addUsers(45, {"ANNA"}));
    tickByHand();
    notice(0);
    ASSERT_TRUE(downloadsEnd());
    exchange_.calendarChanged();
    exchange_.VertushkaZaboraTimer();
    ASSERT_TRUE(waitUntil([&] { return !host_.broadcasts.isEmpty(); }, 1000));
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(host_.broadcasts, (QStringList{"Zabiraite", "ZabirVGr"}));
    EXPECT_FALSE(exchange_.VertushkaZabora->enabled());
}

// Merged changes that cannot be written are tried again after a pause, also
// when a command stopped the publication timer meanwhile, and go out as a
// merge once the file can be written.
TEST_F(ManagerExchangeTest, MergedChangesThatCannotBeWrittenAreTriedAgain) {
    ASSERT_NO_FATAL_FAILURE(addUsers(50, {"ANNA"}));
    tickByHand();
    notice(0);
    ASSERT_TRUE(downloadsEnd());
    QDir().mkdir("kelmoschLAN"); // a folder where the file should be
    exchange_.VertushkaZaboraTimer();
    EXPECT_TRUE(host_.broadcasts.isEmpty());
    EXPECT_TRUE(exchange_.CalendarPeredacha->enabled()) << "tried again after a pause";
    exchange_.holdPublication();
    QDir().rmdir("kelmoschLAN");
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(host_.broadcasts, QStringList{"ZabirVGr"});
    EXPECT_FALSE(exchange_.VertushkaZabora->enabled());
}

// A download that ends during an edit is not merged; its user waits and is
// fetched again when the edit is over, and nothing is merged twice.
TEST_F(ManagerExchangeTest, AnEditHoldsTheFetchBackAndItsEndGoesOn) {
    ASSERT_NO_FATAL_FAILURE(addUsers(30, {"ANNA"}));
    tickByHand();
    notice(0);
    exchange_.editBegan();
    ASSERT_TRUE(downloadsEnd());
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(host_.taken, std::vector<std::string>{"ANNA"});
    EXPECT_EQ(host_.group->GetEventCount(), 0);
    EXPECT_TRUE(host_.rows[0].changed) << "marked again";

    host_.serving = false; // the edit's own change is not published
    exchange_.editEnded();
    EXPECT_EQ(host_.taken, (std::vector<std::string>{"ANNA", "ANNA"}));
    ASSERT_TRUE(downloadsEnd());
    exchange_.VertushkaZaboraTimer();
    EXPECT_EQ(eventsOf(*host_.group), std::vector<std::string>{"Task of ANNA@"});
    EXPECT_EQ(host_.broadcasts, QStringList{"ZabirVGr"}) << "merges go out even when not serving";
}

// The manager's own changes go out 100 ms later while it serves; a
// replaced calendar is announced as such even right after a merge.
TEST_F(ManagerExchangeTest, OwnChangesArePublishedOnlyWhileServing) {
    const struct Case {
        const char* name;
        bool serving;
        std::function<void(ManagerExchange&)> change;
        QStringList announced;
    } cases[] = {
        {"a change", true, [](ManagerExchange& e) { e.calendarChanged(); }, {"Zabiraite"}},
        {"a change offline", false, [](ManagerExchange& e) { e.calendarChanged(); }, {}},
        {"an edit",
         true,
         [](ManagerExchange& e) {
             e.editBegan();
             e.editEnded();
         },
         {"Zabiraite"}},
        {"a dropped edit",
         true,
         [](ManagerExchange& e) {
             e.editBegan();
             e.editDropped();
         },
         {}},
        {"a replacement after a merge",
         true,
         [](ManagerExchange& e) {
             e.MergePublishFlag = true;
             e.calendarReplaced();
         },
         {"Zabiraite"}},
        {"a series deleted",
         true,
         [](ManagerExchange& e) {
             e.deletionBegins(true);
             e.eventDeleted();
             e.eventDeleted();
         },
         {"Zabiraite"}},
        {"a held publication",
         true,
         [](ManagerExchange& e) {
             e.calendarChanged();
             e.holdPublication();
         },
         {}},
    };
    for (const Case& c : cases) {
        FakeExchangeHost host;
        host.serving = c.serving;
        ManagerExchange exchange(host);
        c.change(exchange);
        runEvents(300);
        EXPECT_EQ(host.broadcasts, c.announced) << c.name;
        EXPECT_FALSE(exchange.RecurringDeletePending) << c.name;
    }
}

} // namespace
