// A manager that was never given a calendar file keeps the group calendar
// across a kill: a real KelmoManager merges a user's upload (the peer program
// announcing its name, serving its upload and saying "IamIzmen"), is killed
// with SIGKILL and started again in the same program folder; a real KelmoUser
// started afterwards downloads the merged events from it.
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/user_upload.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

// The proof rests on order: the upload is announced once, before the kill, and the real user
// starts only after the restart, so it can't have loaded anything from the first manager.
TEST(LanManagerRestart, AKilledManagerWithoutACalendarFileServesWhatItHadMerged) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // Both manager runs get managerFolder, which carries the merged calendar across the kill;
    // userFolder starts empty.
    QTemporaryDir managerFolder, uploaderFolder, userFolder;
    VirtualLan net(3);
    const int managerHost = 0, uploaderHost = 1, userHost = 2;
    const QByteArray managerAddress = net.address(managerHost).toString().toLatin1();
    const QByteArray uploader = VirtualLan::hostName(uploaderHost).toLatin1();
    QElapsedTimer clock;
    clock.start();

    QProcess* manager = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    // Held by pointer because the log is replaced when the second manager process starts.
    auto managerSays = std::make_unique<LineLog>(manager, QProcess::StandardError, clock);
    const QString upload = uploaderFolder.filePath("kelmoschLAN2");
    lan::writeUserUpload(upload, uploader.toStdString());
    // This peer keeps running through the kill and the restart, so its log hears both managers.
    QProcess* third = net.start(uploaderHost, KELMO_LAN_PEER_BIN,
                                {"--send", QString::fromLatin1(uploader), "--every", "2000",
                                 "--listen", "--serve", "8767", "--file", upload});
    LineLog thirdHears(third, QProcess::StandardOutput, clock);
    ASSERT_TRUE(test::waitUntil(
        [&] { return managerSays->find("User " + uploader + " registered").has_value(); }, 15000))
        << managerSays->all().toStdString();

    net.start(uploaderHost, KELMO_LAN_PEER_BIN, {"--send", "IamIzmen", "--rounds", "1"});
    // Waiting for the publication, not just for the fetch, makes sure the merge is done before the
    // kill.
    const QByteArray merged = "heard " + managerAddress + " ZabirVGr";
    ASSERT_TRUE(test::waitUntil([&] { return thirdHears.find(merged).has_value(); }, 15000))
        << thirdHears.all().toStdString() << managerSays->all().toStdString();

    manager->kill();
    // The first process must be gone before another one starts on the same host and in the same
    // folder.
    ASSERT_TRUE(manager->waitForFinished(5000));
    // Qt reports a process ended by a signal as CrashExit; a manager that had quit by itself would
    // show NormalExit.
    EXPECT_EQ(manager->exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFile::exists(managerFolder.filePath("kelmoschLAN.damaged")));

    // Both managers have the same address, so their notices look alike in the log. Only a count
    // above this one proves that the restarted manager spoke: with 1 before, it takes a second.
    const int servedBefore = thirdHears.count("heard " + managerAddress + " Zabiraite");
    QProcess* again = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    managerSays = std::make_unique<LineLog>(again, QProcess::StandardError, clock);
    ASSERT_TRUE(test::waitUntil(
        [&] { return thirdHears.count("heard " + managerAddress + " Zabiraite") > servedBefore; },
        15000))
        << "the restarted manager publishes: " << managerSays->all().toStdString();

    QProcess* user = net.start(userHost, KELMO_USER_BIN, {}, userFolder.path());
    LineLog userSays(user, QProcess::StandardError, clock);
    // The upload accounts for all 3 events; a manager that came back with an empty calendar would
    // give 0 here and the wait would time out.
    const QByteArray holdsMerge = "Group calendar loaded: 3 events in the group calendar";
    ASSERT_TRUE(test::waitUntil([&] { return userSays.find(holdsMerge).has_value(); }, 15000))
        << userSays.all().toStdString() << managerSays->all().toStdString();
    EXPECT_EQ(again->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
