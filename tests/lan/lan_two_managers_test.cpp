// Two real KelmoManager programs on one virtual LAN: the one started second
// listens before it serves, hears the first one serve and yields to it,
// without a datagram of its own and without changing its serving choice; the
// first one goes on serving.
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

TEST(LanTwoManagers, TheManagerStartedSecondYieldsToTheServingOne) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir firstFolder, secondFolder;
    // The third host runs no manager: it only listens, and so hears the broadcasts of both others.
    VirtualLan net(3);
    const int firstHost = 0, secondHost = 1, listenerHost = 2;
    const QByteArray first = net.address(firstHost).toString().toLatin1();
    const QByteArray second = net.address(secondHost).toString().toLatin1();
    QElapsedTimer clock;
    clock.start();

    LineLog heard(net.start(listenerHost, KELMO_LAN_PEER_BIN, {"--listen"}),
                  QProcess::StandardOutput, clock);
    QProcess* serving = net.start(firstHost, KELMO_MANAGER_BIN, {}, firstFolder.path());
    // The peer prints datagrams percent-encoded, so O!M appears as O%21M.
    const QByteArray servesFirst = "heard " + first + " O%21M";
    // The second manager may start only once the first is heard serving; otherwise it would be
    // open which of the two has to yield.
    ASSERT_TRUE(test::waitUntil([&] { return heard.find(servesFirst).has_value(); }, 15000))
        << heard.all().toStdString();

    // The serving choice is stored before the program starts, and the inner block closes the file
    // so that its content is on disk by then.
    const QString settings = QDir(secondFolder.path()).filePath("kelmoManagerV.ini");
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Status]\r\nOnline=y\r\n");
    }
    QProcess* starting = net.start(secondHost, KELMO_MANAGER_BIN, {}, secondFolder.path());
    // Yielding means that the program ends by itself, normally and with code 0; nothing here stops
    // it.
    ASSERT_TRUE(starting->waitForFinished(15000));
    EXPECT_EQ(starting->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(starting->exitCode(), 0);
    const QByteArray said = starting->readAllStandardError();
    EXPECT_TRUE(said.contains("The KelmoServer is already loaded by " +
                              VirtualLan::hostName(firstHost).toLatin1() + "!\n"))
        << said.toStdString();
    QFile stored(settings);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("Online=y")) << "the next start serves again";

    // Counting starts after the second manager has ended. Two more announcements are asked for,
    // since a single one could have been sent before that and read late.
    const int announcedBefore = heard.count(servesFirst);
    ASSERT_TRUE(
        test::waitUntil([&] { return heard.count(servesFirst) >= announcedBefore + 2; }, 10000))
        << "the first manager goes on serving: " << heard.all().toStdString();
    EXPECT_EQ(serving->state(), QProcess::Running);
    EXPECT_EQ(heard.count("heard " + second + " "), 0)
        << "the second manager sent nothing: " << heard.all().toStdString();
}

} // namespace
} // namespace kelmo

#endif
