// The serving role alone: listening before serving, and two managers on the
// network, without a window around it.
#include "manager-app/serving/serving_role.h"
#include "shared-app/presence/peer_table.h"

#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// Runs the role against a bare peer table and records its signals in one list, so the tests check
// their order and number as well as their content. The connections are direct, so the list is
// complete as soon as a call on the role returns. Tests end the listening by calling listened()
// themselves and never wait for it.
class ServingRoleTest : public testing::Test {
protected:
    // What the role said, in order: "changed", "started", "yield BOSS",
    // "conflict BOSS KelmoServer".
    QStringList said() const { return said_; }
    void SetUp() override { listenTo(role_); }
    // Kept apart from SetUp() so that a role made inside a test can report into the same list.
    void listenTo(ServingRole& role) {
        QObject::connect(&role, &ServingRole::choiceChanged, [this] { said_ << "changed"; });
        QObject::connect(&role, &ServingRole::started, [this] { said_ << "started"; });
        QObject::connect(&role, &ServingRole::yielding,
                         [this](const QString& name) { said_ << "yield " + name; });
        QObject::connect(&role, &ServingRole::conflict,
                         [this](const QString& name, const QString& program) {
                             said_ << "conflict " + name + " " + program;
                         });
    }

    // The table and the name must stay declared ahead of role_, whose initializer uses them.
    PeerTable peers_;
    std::string ownName_ = "MGR";
    ServingRole role_{peers_, ownName_, 2000};
    QStringList said_;
};

TEST_F(ServingRoleTest, AManagerToServeListensFirstAndServesWhenNoneAnswered) {
    role_.start();
    EXPECT_TRUE(role_.listening());
    EXPECT_FALSE(role_.serving());
    EXPECT_TRUE(said().isEmpty());
    role_.listened();
    EXPECT_TRUE(role_.serving());
    EXPECT_EQ(said(), QStringList{"started"});
}

TEST_F(ServingRoleTest, AnOfflineManagerStartsAtOnce) {
    // Serving is the choice a new role begins with, so this is a real change and is reported
    // before the start.
    role_.choose(false);
    role_.start();
    EXPECT_FALSE(role_.listening());
    EXPECT_FALSE(role_.serving());
    EXPECT_EQ(said(), (QStringList{"changed", "started"}));
}

// Each case: whether the start listens, the manager heard, what follows,
// whether "Online" stays chosen for the next start, and whether the start
// goes on listening.
TEST_F(ServingRoleTest, AnotherServingManagerHeard) {
    struct Case {
        bool listens;
        std::string heard;
        QStringList said;
        bool online;
        bool listening;
    };
    // In the first row BOSS is heard while listening: the role yields and stops listening, but
    // stays online for the next start. In the second it is heard outside listening: the role goes
    // offline and reports a conflict. A manager with the role's own name changes nothing in either
    // state.
    const Case cases[] = {
        {true, "BOSS", {"yield BOSS"}, true, false},
        {false, "BOSS", {"changed", "conflict BOSS KelmoServer"}, false, false},
        {true, "MGR", {}, true, true},
        {false, "MGR", {}, true, false},
    };
    for (const Case& c : cases) {
        // A new role for each case, since hearing BOSS may leave the role offline.
        ServingRole role(peers_, ownName_, 2000);
        listenTo(role);
        if (c.listens)
            role.start();
        // Drops whatever the start reported, leaving only the answer to the manager heard.
        said_.clear();
        role.servingManagerHeard(c.heard);
        EXPECT_EQ(said_, c.said) << c.heard << " listens " << c.listens;
        EXPECT_EQ(role.online(), c.online) << c.heard << " listens " << c.listens;
        EXPECT_EQ(role.listening(), c.listening) << c.heard << " listens " << c.listens;
    }
}

TEST_F(ServingRoleTest, AManagerListedWhenServingBeginsIsOneTooMany) {
    // The addresses serve only as keys that tie a later "O!M" to the row its sender opened; that
    // datagram marks the row as a manager. ANNA never sends one and is not reported.
    for (const char* name : {"MGR", "ANNA", "BOSS"})
        peers_.takeDatagram(name, QString("10.0.0.") + name, LeavingRows::FirstOnly);
    peers_.takeDatagram("O!M", "10.0.0.MGR", LeavingRows::FirstOnly);
    role_.meetListedManagers();
    EXPECT_TRUE(said().isEmpty()) << "its own row is no other manager";
    peers_.takeDatagram("O!M", "10.0.0.BOSS", LeavingRows::FirstOnly);
    role_.meetListedManagers();
    EXPECT_EQ(said(), (QStringList{"changed", "conflict BOSS KelmoManager"}));
    EXPECT_FALSE(role_.online());
}

TEST_F(ServingRoleTest, AChoiceWhileListeningReplacesTheOneRead) {
    role_.start();
    role_.choose(false);
    // Choosing to serve again takes effect at once: there is no second listening, and "started" is
    // not reported.
    role_.choose(true);
    EXPECT_FALSE(role_.listening());
    EXPECT_TRUE(role_.serving());
    EXPECT_EQ(said(), (QStringList{"changed", "changed"}));
    role_.choose(true);
    EXPECT_EQ(said().size(), 2) << "the same choice again does nothing";
}

} // namespace
