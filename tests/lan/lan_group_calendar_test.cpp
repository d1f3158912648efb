// KelmoUser as a real process on a virtual LAN downloads the group calendar
// from the peer program acting as the serving manager ("O!M", then the file
// over TCP), distributes it and applies the rights in it; a "Zabiraite" from
// a computer that does not serve makes it download nothing.
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

QByteArray int32(qint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The group calendar as the manager publishes it: the user may write, Anna is
// shown to the users, Ben is hidden from them.
QString publishGroupCalendar(const QTemporaryDir& folder, const std::string& user) {
    const std::unique_ptr<TSchedulerStorage> group = MakeProgramStore();
    double start = 46000.375;
    for (const std::string& name : {user, std::string("Anna"), std::string("Ben")}) {
        AddNamedResource(*group, name);
        TSchedulerEvent* event = group->createEvent();
        event->SetCaption(name + "'s meeting");
        event->SetStart(start);
        event->SetFinish(start + 1.0 / 24);
        event->SetResourceID(Variant(name));
        event->Post();
        start += 1;
    }
    const QString path = folder.filePath("kelmoschLAN");
    WriteCalendarFile(path.toStdString(), *group, 2, true,
                      {{user, "W", "11"}, {"Anna", "W", "11"}, {"Ben", "W", "22"}});
    return path;
}

class LanGroupCalendar : public testing::Test {
protected:
    void SetUp() override {
        const QString why = lan::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        for (const QTemporaryDir* folder : {&userFolder_, &managerFolder_, &otherFolder_})
            ASSERT_TRUE(folder->isValid());
        clock_.start();
    }

    // The serving manager: announces itself with "O!M" every 2 s and serves
    // the group calendar on its port 8764.
    QProcess* startManager(VirtualLan& net, int host, const QString& calendar) {
        return net.start(host, KELMO_LAN_PEER_BIN,
                         {"--send", "MANAGER", "--send", "O!M", "--every", "2000", "--listen",
                          "--serve", "8764", "--file", calendar});
    }

    QTemporaryDir userFolder_;
    QTemporaryDir managerFolder_;
    QTemporaryDir otherFolder_;
    QElapsedTimer clock_;
};

const QByteArray kLoaded = "Group calendar loaded:";
const QByteArray kDownloading = "Downloading the group calendar from";

TEST_F(LanGroupCalendar, TheUserDownloadsFromTheServingManagerAndAppliesTheRightsInIt) {
    VirtualLan net(2);
    const std::string user = VirtualLan::hostName(0).toStdString();
    const QString calendar = publishGroupCalendar(managerFolder_, user);
    QProcess* program = net.start(0, KELMO_USER_BIN, {}, userFolder_.path());
    LineLog userSays(program, QProcess::StandardError, clock_);
    QProcess* manager = startManager(net, 1, calendar);
    LineLog managerSays(manager, QProcess::StandardOutput, clock_);

    ASSERT_TRUE(test::waitUntil([&] { return userSays.find(kLoaded).has_value(); }, 15000))
        << userSays.all().toStdString() << managerSays.all().toStdString();
    EXPECT_TRUE(userSays.all().contains(kDownloading + ' ' + net.address(1).toString().toLatin1()));
    EXPECT_TRUE(userSays.all().contains(kLoaded + " 3 events in the group calendar (resources " +
                                        QByteArray(user.c_str()) +
                                        ", Anna), 1 in the personal calendar, which is read/write"))
        << userSays.all().toStdString();
    EXPECT_EQ(contentOf(userFolder_.filePath("kelmoschLAN")), contentOf(calendar));

    const QByteArray request =
        int32(1) + int32(-1) + int32(0) + int32(0) + char(12) + "kelmoschLAN" + char(0);
    EXPECT_EQ(managerSays.count("request " + request.toHex() + "\n"), 1)
        << managerSays.all().toStdString();
    EXPECT_EQ(managerSays.count("served " + QByteArray::number(29 + QFile(calendar).size())), 1);

    // Online with the rights it received, and no second download.
    EXPECT_TRUE(test::waitUntil([&] { return userSays.find("Online:").has_value(); }, 10000))
        << userSays.all().toStdString();
    test::runEvents(2500);
    EXPECT_EQ(userSays.count(kDownloading), 1);
    EXPECT_EQ(program->state(), QProcess::Running);
}

TEST_F(LanGroupCalendar, AZabiraiteFromAComputerThatDoesNotServeDownloadsNothing) {
    VirtualLan net(3);
    const std::string user = VirtualLan::hostName(0).toStdString();
    const QString calendar = publishGroupCalendar(managerFolder_, user);
    const QString otherCalendar = publishGroupCalendar(otherFolder_, "Intruder");
    QProcess* program = net.start(0, KELMO_USER_BIN, {}, userFolder_.path());
    LineLog userSays(program, QProcess::StandardError, clock_);
    // The other computer asks every 300 ms to fetch the calendar it serves.
    QProcess* other = net.start(2, KELMO_LAN_PEER_BIN,
                                {"--send", "Zabiraite", "--every", "300", "--listen", "--serve",
                                 "8764", "--file", otherCalendar});
    LineLog otherSays(other, QProcess::StandardOutput, clock_);
    const QByteArray otherNotice = "heard " + net.address(2).toString().toLatin1() + " Zabiraite";

    // Before any manager is heard.
    ASSERT_TRUE(test::waitUntil([&] { return otherSays.count(otherNotice) >= 5; }, 10000))
        << otherSays.all().toStdString();
    test::runEvents(1000);
    EXPECT_EQ(userSays.count(kDownloading), 0) << userSays.all().toStdString();
    EXPECT_FALSE(QFile::exists(userFolder_.filePath("kelmoschLAN")));

    // With the serving manager on the network: its calendar alone arrives.
    QProcess* manager = startManager(net, 1, calendar);
    LineLog managerSays(manager, QProcess::StandardOutput, clock_);
    ASSERT_TRUE(test::waitUntil([&] { return userSays.find(kLoaded).has_value(); }, 15000))
        << userSays.all().toStdString();
    const int noticesBefore = managerSays.count(otherNotice);
    ASSERT_TRUE(
        test::waitUntil([&] { return managerSays.count(otherNotice) >= noticesBefore + 8; }, 10000))
        << managerSays.all().toStdString();
    test::runEvents(500);

    EXPECT_EQ(userSays.count(kDownloading), 1) << userSays.all().toStdString();
    EXPECT_EQ(userSays.count(kLoaded), 1);
    EXPECT_EQ(managerSays.count("request "), 1);
    EXPECT_EQ(otherSays.count("request "), 0) << otherSays.all().toStdString();
    EXPECT_EQ(contentOf(userFolder_.filePath("kelmoschLAN")), contentOf(calendar));
    EXPECT_EQ(program->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
