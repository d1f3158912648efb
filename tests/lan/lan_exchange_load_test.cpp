// The real KelmoManager under an office's load on a virtual LAN: busy users,
// one of which repeats "IamIzmen" without end, and a slow user that would
// hold a fetch open for hours. No change may be lost, every user's last
// version must stand in the group calendar, and nobody waits for the slow
// one. How fast the changes arrive is measured by the load benchmark
// (bench/bench_exchange_load_lan.cpp), not bounded here.
#include "shared-app/transfer/transfer_header.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/office_load.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/lan/support/virtual_user.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using namespace std::chrono_literals;
using lan::LineLog;
using lan::VirtualLan;
using lan::VirtualUser;

class LanExchangeLoad : public testing::Test {
protected:
    void SetUp() override {
        const QString why = lan::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
};

// The chatty user keeps "IamIzmen" coming until the end, so the users would
// never see a publication if one waited for the line to run empty.
TEST_F(LanExchangeLoad, BusyUsersAndAChattyOneLoseNothing) {
    lan::OfficeLoadPlan plan;
    plan.users = 5;
    plan.load = 20s;
    plan.shortestPause = 1s;
    plan.longestPause = 4s;
    plan.burstEvery = 7s;
    plan.chattyUsers = 1;
    plan.settle = 30s;
    const lan::OfficeLoadResult result = lan::runOfficeLoad(plan, KELMO_MANAGER_BIN);
    ASSERT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
    std::printf("%d changes, %d publications; IamIzmen to group calendar: median %lld ms, "
                "max %lld ms\n",
                result.changes, result.publications,
                static_cast<long long>(result.percentileMs(0.5)),
                static_cast<long long>(result.percentileMs(1.0)));
    EXPECT_GT(result.changes, plan.users * 5);
    EXPECT_EQ(result.lost, 0);
    EXPECT_EQ(result.usersBehind, 0);
}

// A user that answers the fetch with a calendar of 1 MiB and sends 3000 bytes
// a second: enough for the progress check, and three days and a half for the
// file. The other users' changes stand in the group calendar meanwhile, and
// the slow transfer ends at its deadline, saying so.
TEST_F(LanExchangeLoad, ASlowUserHoldsUpNobodyAndItsFetchEnds) {
    QTemporaryDir managerFolder, usersFolder;
    const int users = 3;
    VirtualLan net(users + 2);
    const int managerHost = 0, slowHost = users + 1;
    QElapsedTimer clock;
    clock.start();
    QProcess* manager = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);

    std::vector<std::unique_ptr<VirtualUser>> office;
    for (int host = 1; host <= users; ++host) {
        const QString folder = usersFolder.filePath(QString("user%1").arg(host));
        QDir().mkpath(folder);
        office.push_back(std::make_unique<VirtualUser>(net, host, folder, clock));
        office.back()->start();
    }
    const QString slowName = VirtualLan::hostName(slowHost);
    const QString slowFile = usersFolder.filePath("slow");
    constexpr std::int32_t kAnnounced = 1 << 20;
    {
        QFile file(slowFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kAnnounced, 'x'));
    }
    const std::string header =
        TransferHeader{kTheFileFollows, -1, kAnnounced, 0, "kelmoschLAN2"}.toBytes();
    net.start(slowHost, KELMO_LAN_PEER_BIN,
              {"--send", slowName, "--serve", "8767", "--file", slowFile, "--header-hex",
               QString::fromLatin1(QByteArray::fromStdString(header).toHex()), "--rate", "3000"});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.find("User " + slowName.toLatin1() + " registered") &&
                   std::all_of(office.begin(), office.end(),
                               [](const auto& user) { return user->registered(); });
        },
        30000))
        << managerSays.all().toStdString();

    net.start(slowHost, KELMO_LAN_PEER_BIN, {"--send", "IamIzmen", "--rounds", "1"});
    const qint64 slowAsked = clock.elapsed();
    for (int round = 0; round < 3; ++round) {
        for (size_t user = 0; user < office.size(); ++user)
            office[user]->change(unsigned(round + user));
        ASSERT_TRUE(test::waitUntil(
            [&] {
                return std::all_of(office.begin(), office.end(), [](const auto& user) {
                    return user->publishedChange() == user->changes() && user->holdsOwnCalendar();
                });
            },
            10000))
            << "round " << round << "\n"
            << managerSays.all().toStdString();
    }
    const qint64 othersDone = clock.elapsed();
    EXPECT_FALSE(managerSays.find("did not arrive whole")) << "the slow fetch ended too soon";

    const QByteArray ended = "The calendar of " + slowName.toLatin1() +
                             " did not arrive whole: the transfer of 1048576 bytes did not end "
                             "within";
    ASSERT_TRUE(test::waitUntil([&] { return managerSays.find(ended).has_value(); }, 60000))
        << managerSays.all().toStdString();
    std::printf("the others' changes stood after %lld ms; the slow fetch ended after %lld ms\n",
                static_cast<long long>(othersDone - slowAsked),
                static_cast<long long>(*managerSays.find(ended) - slowAsked));
    EXPECT_EQ(manager->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
