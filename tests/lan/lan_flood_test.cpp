// Real programs flooded with datagrams on a virtual LAN. A flood must not
// freeze them (their own announcements go on, at most 3 s apart), and once
// it ends they hear the network again at once: the manager registers a new
// user and merges its change, a user stays with its manager and follows its
// next publication. The peer list keeps its cap throughout.
#include "shared-app/presence/presence.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/user_upload.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

class LanFlood : public testing::Test {
protected:
    void SetUp() override {
        const QString why = lan::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        clock.start();
    }

    QByteArray address(int host) const { return net.address(host).toString().toLatin1(); }

    // Floods the host from the flooder's host and answers when the flood ended.
    qint64 flood(int host, const QStringList& how) {
        const qint64 start = clock.elapsed();
        const auto says = std::make_unique<LineLog>(
            net.start(kFlooder, KELMO_LAN_PEER_BIN, QStringList{"--to", address(host)} + how),
            QProcess::StandardOutput, clock);
        std::optional<qint64> ended;
        EXPECT_TRUE(test::waitUntil(
            [&] {
                ended = says->find("flood ended");
                return ended.has_value();
            },
            30000))
            << says->all().toStdString();
        std::printf("%s: %s in %lld ms\n", qPrintable(how.join(' ')),
                    says->all().trimmed().split('\n').last().constData(),
                    static_cast<long long>(ended.value_or(start) - start));
        return ended.value_or(clock.elapsed());
    }

    // The longest silence of the host's own announcements that the listener
    // heard, from the last one before the time span to the first one after it.
    qint64 longestSilence(int host, qint64 from, qint64 to) {
        const QList<qint64> heard = listener->times("heard " + address(host) + " " +
                                                    VirtualLan::hostName(host).toLatin1() + "\n");
        qint64 longest = 0;
        for (int i = 1; i < heard.size(); ++i) {
            if (heard[i] >= from && heard[i - 1] <= to)
                longest = std::max(longest, heard[i] - heard[i - 1]);
        }
        return longest;
    }

    void startListener() {
        listener = std::make_unique<LineLog>(net.start(kListener, KELMO_LAN_PEER_BIN, {"--listen"}),
                                             QProcess::StandardOutput, clock);
    }

    static constexpr int kProgram = 0, kListener = 1, kFlooder = 2, kOther = 3;
    static constexpr qint64 kLongestSilenceMs = 3000;
    VirtualLan net{4};
    QElapsedTimer clock;
    std::unique_ptr<LineLog> listener;
};

TEST_F(LanFlood, TheManagerAnnouncesThroughAFloodAndHearsANewUserAfterTheBursts) {
    QTemporaryDir managerFolder, uploaderFolder;
    startListener();
    QProcess* manager = net.start(kProgram, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    ASSERT_TRUE(test::waitUntil(
        [&] { return listener->find("heard " + address(kProgram) + " O%21M").has_value(); }, 15000))
        << listener->all().toStdString() << managerSays.all().toStdString();

    // 10 000 datagrams a second of one name, then 100 new names in 10 ms.
    const qint64 floodStart = clock.elapsed();
    const qint64 floodEnd =
        flood(kProgram, {"--flood", "FLOOD", "--flood-rate", "10000", "--flood-ms", "6000"});
    flood(kProgram,
          {"--flood", "BURST", "--numbered", "--flood-rate", "10000", "--flood-ms", "10"});
    test::runEvents(2500);
    const qint64 silence = longestSilence(kProgram, floodStart, floodEnd);
    RecordProperty("longest_silence_ms", static_cast<int>(silence));
    EXPECT_GT(silence, 0) << listener->all().toStdString();
    EXPECT_LE(silence, kLongestSilenceMs);

    // A new user after the bursts: registered, and its uploaded change merged.
    const std::string uploader = VirtualLan::hostName(kOther).toStdString();
    const QString upload = uploaderFolder.filePath("kelmoschLAN2");
    lan::writeUserUpload(upload, uploader);
    net.start(kOther, KELMO_LAN_PEER_BIN,
              {"--send", QString::fromStdString(uploader), "--every", "2000", "--serve", "8767",
               "--file", upload});
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.find("User " + QByteArray(uploader.c_str()) + " registered")
                .has_value();
        },
        15000))
        << managerSays.all().toStdString();
    net.start(kOther, KELMO_LAN_PEER_BIN, {"--send", "IamIzmen", "--rounds", "1"});
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return managerSays.find("Calendar of " + QByteArray(uploader.c_str()) + " merged")
                .has_value();
        },
        15000))
        << managerSays.all().toStdString();
    EXPECT_EQ(manager->state(), QProcess::Running);
}

TEST_F(LanFlood, AUserStaysWithItsManagerThroughFloodsOfNewNames) {
    QTemporaryDir managerFolder, userFolder;
    startListener();
    QProcess* manager = net.start(kOther, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    QProcess* user = net.start(kProgram, KELMO_USER_BIN, {}, userFolder.path());
    LineLog userSays(user, QProcess::StandardError, clock);
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return userSays.find("Online: the KelmoManager is at " + address(kOther)).has_value();
        },
        20000))
        << userSays.all().toStdString() << managerSays.all().toStdString();

    const qint64 floodStart = clock.elapsed();
    const qint64 floodEnd = flood(
        kProgram, {"--flood", "NAME", "--numbered", "--flood-rate", "10000", "--flood-ms", "4000"});
    const qint64 silence = longestSilence(kProgram, floodStart, floodEnd + 2500);
    RecordProperty("longest_silence_ms", static_cast<int>(silence));
    EXPECT_GT(silence, 0) << listener->all().toStdString();
    EXPECT_LE(silence, kLongestSilenceMs);

    // 1 000 new names a second for 10 s: online again, if it went offline at
    // all, once the manager's next announcement after the flood is heard. A
    // user that went offline says so at its ageing tick, so the word may come
    // up to one tick after the announcement itself.
    const qint64 namesEnd = flood(kProgram, {"--flood", "OTHER", "--numbered", "--flood-rate",
                                             "1000", "--flood-ms", "10000"});
    const auto onlineAgain = [&] {
        const std::optional<qint64> online = userSays.last("Online:");
        const std::optional<qint64> offline = userSays.last("Offline:");
        return !offline || (online && *online > *offline);
    };
    const qint64 settled = namesEnd + Presence::kBroadcastMs + Presence::kAgeingMs;
    EXPECT_TRUE(test::waitUntil(onlineAgain, int(std::max<qint64>(0, settled - clock.elapsed()))))
        << userSays.all().toStdString();
    EXPECT_GE(userSays.count("new names were ignored: 256 programs are listed already"), 1)
        << "the peer list is capped\n"
        << userSays.all().toStdString();

    // And it hears its manager: a new user makes the manager publish, and the
    // user downloads the new group calendar.
    const int downloads = userSays.count("Downloading the group calendar");
    net.start(kFlooder, KELMO_LAN_PEER_BIN, {"--send", "NEWCOMER", "--every", "2000"});
    EXPECT_TRUE(test::waitUntil(
        [&] { return userSays.count("Downloading the group calendar") > downloads; }, 15000))
        << userSays.all().toStdString() << managerSays.all().toStdString();
    EXPECT_EQ(user->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
