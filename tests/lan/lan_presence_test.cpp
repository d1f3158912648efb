// KelmoUser as a real process on a virtual LAN finds a serving manager (the
// peer program announcing a name followed by "O!M" every 2 s), goes online,
// and goes offline when the announcements stop.
#include "../support/wait_until.h"
#include "virtual_lan.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN)

namespace kelmo {
namespace {

using lan::VirtualLan;

// The lines a process writes to one of its channels, each with the time it was read.
class LineLog {
public:
    LineLog(QProcess* process, QProcess::ProcessChannel channel, const QElapsedTimer& clock)
        : process_(process), channel_(channel), clock_(clock) {}

    // The time of the first line after the given one that contains the text.
    std::optional<qint64> find(const QByteArray& text, int after = -1) {
        poll();
        for (int i = after + 1; i < lines_.size(); ++i) {
            if (lines_[i].second.contains(text)) {
                found_ = i;
                return lines_[i].first;
            }
        }
        return std::nullopt;
    }
    // The time of the last line that contains the text.
    std::optional<qint64> last(const QByteArray& text) {
        poll();
        for (auto line = lines_.crbegin(); line != lines_.crend(); ++line) {
            if (line->second.contains(text))
                return line->first;
        }
        return std::nullopt;
    }
    int foundIndex() const { return found_; }
    QByteArray all() const {
        QByteArray text;
        for (const auto& line : lines_)
            text += line.second;
        return text;
    }

    void poll() {
        process_->setReadChannel(channel_);
        while (process_->canReadLine())
            lines_.append({clock_.elapsed(), process_->readLine()});
    }

private:
    QProcess* process_;
    QProcess::ProcessChannel channel_;
    const QElapsedTimer& clock_;
    QList<std::pair<qint64, QByteArray>> lines_;
    int found_ = -1;
};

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
