// A real KelmoManager whose calendar file cannot be read, started with no one
// at its screen: it reports the file and serves at once, without waiting for
// anyone to press OK, and a real KelmoUser goes online with it and downloads
// the group calendar.
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

TEST(LanUnattendedStart, AManagerWithAnUnreadableCalendarServesWhileItsReportStands) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir managerFolder, userFolder;
    const QString calendar = QDir(managerFolder.path()).filePath("group.kcf");
    for (const auto& [path, text] :
         {std::pair{calendar, QByteArray("[MGR]\r\nVisible=Yes\r\nnot a calendar\r\n")},
          std::pair{QDir(managerFolder.path()).filePath("kelmoManagerV.ini"),
                    "[KelmoCalendar]\r\nPathFile=" + QFile::encodeName(calendar) + "\r\n"}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    VirtualLan net(2);
    QElapsedTimer clock;
    clock.start();

    QProcess* manager = net.start(0, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    QProcess* user = net.start(1, KELMO_USER_BIN, {}, userFolder.path());
    LineLog userSays(user, QProcess::StandardError, clock);

    EXPECT_TRUE(test::waitUntil(
        [&] {
            return managerSays
                .find("The calendar file " + QFile::encodeName(calendar) + " cannot be read")
                .has_value();
        },
        15000))
        << managerSays.all().toStdString();
    const QByteArray online =
        "Online: the KelmoManager is at " + net.address(0).toString().toLatin1();
    EXPECT_TRUE(test::waitUntil(
        [&] {
            return userSays.find(online).has_value() &&
                   userSays.find("Group calendar loaded:").has_value();
        },
        20000))
        << userSays.all().toStdString() << managerSays.all().toStdString();
    EXPECT_TRUE(QFile::exists(calendar + ".damaged"));
    EXPECT_EQ(manager->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
