// KelmoUser as a real process on a virtual LAN finds a serving manager (the
// peer program announcing a name followed by "O!M" every 2 s), goes online,
// and goes offline when the announcements stop.
#include "tests/support/wait_until.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

TEST(LanPresence, UserGoesOnlineWithTheManagerAndOfflineEightToTwelveSecondsAfterItStops) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    VirtualLan net(2);
    QElapsedTimer clock;
    clock.start();

    QProcess* user = net.start(0, KELMO_USER_BIN, {}, folder.path());
    LineLog userSays(user, QProcess::StandardError, clock);
    // The first tick of the ageing timer shows the offline state. The manager
    // starts 2 s after it, so that its announcements fall between the ticks.
    ASSERT_TRUE(test::waitUntil([&] { return userSays.find("Offline:").has_value(); }, 10000))
        << userSays.all().toStdString();
    test::runEvents(2000);
    // Five rounds, 2 s apart: the announcements stop after 8 s.
    QProcess* manager = net.start(
        1, KELMO_LAN_PEER_BIN,
        {"--send", "MANAGER", "--send", "O!M", "--every", "2000", "--rounds", "5", "--listen"});
    LineLog managerSays(manager, QProcess::StandardOutput, clock);

    const QByteArray userName =
        "heard " + net.address(0).toString().toLatin1() + " " + VirtualLan::hostName(0).toLatin1();
    EXPECT_TRUE(test::waitUntil([&] { return managerSays.find(userName).has_value(); }, 10000))
        << "the user announces its host name\n"
        << managerSays.all().toStdString();

    ASSERT_TRUE(test::waitUntil([&] { return userSays.find("Online:").has_value(); }, 10000))
        << userSays.all().toStdString();
    EXPECT_TRUE(userSays.all().contains("Online: the KelmoManager is at " +
                                        net.address(1).toString().toLatin1()));
    const int online = userSays.foundIndex();

    // The peer hears its own announcements: the last one tells when it stopped.
    const QByteArray ownAnnouncement = "heard " + net.address(1).toString().toLatin1() + " MANAGER";
    std::optional<qint64> offline;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            managerSays.poll();
            offline = userSays.find("Offline:", online);
            return offline.has_value();
        },
        25000))
        << userSays.all().toStdString();
    const std::optional<qint64> stopped = managerSays.last(ownAnnouncement);
    ASSERT_TRUE(stopped.has_value()) << managerSays.all().toStdString();
    const qint64 silence = *offline - *stopped;
    RecordProperty("silence_ms", static_cast<int>(silence));
    // The ticks of 4 s fall anywhere in the gap; allow for the reading of the pipes.
    EXPECT_GE(silence, 7700);
    EXPECT_LE(silence, 12300);
    EXPECT_EQ(user->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
