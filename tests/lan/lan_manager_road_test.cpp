// The road of one change on a virtual LAN: a real KelmoManager serves the
// group calendar; user A (a peer serving its uploaded calendar) announces
// "IamIzmen"; the manager fetches and merges A's calendar and publishes it
// with "ZabirVGr"; user B (driven by the test on a host of its own) downloads
// the group calendar, which then holds A's change. A real KelmoUser on a
// fourth host goes online with the manager.
#include "../support/wait_until.h"
#include "calendar/calendar_file_reader.h"
#include "calendar/calendar_file_writer.h"
#include "calendar/calendar_store.h"
#include "core/storage.h"
#include "net/udp_endpoint.h"
#include "transfer/transfer_client.h"
#include "virtual_lan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::VirtualLan;

// Everything a process wrote to its error channel so far.
struct ProcessLog {
    QProcess* process;
    QByteArray text;
    bool contains(const QByteArray& line) {
        text += process->readAllStandardError() + process->readAllStandardOutput();
        return text.contains(line);
    }
};

// User A's upload: its own section and one new event.
void writeUpload(const QString& path) {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        AddNamedResource(*store, "USERA");
        TSchedulerEvent* event = store->createEvent();
        event->SetCaption("Moved meeting");
        event->SetStart(46010.375);
        event->SetFinish(46010.5);
        event->SetResourceID(Variant(std::string("USERA")));
        event->Post();
    });
    WriteCalendarFile(path.toStdString(), *store, 2, true);
}

bool holdsChange(const QString& path) {
    try {
        const CalendarFileReader file(path.toStdString());
        const std::unique_ptr<TSchedulerStorage> events =
            file.LoadEvents(LoadFallback::WithoutSyncIDField);
        for (int index = 0; index < events->GetEventCount(); ++index) {
            if (events->GetEvent(index)->Caption() == "Moved meeting" &&
                events->GetEvent(index)->IsSharedWithResource(Variant(std::string("USERA"))))
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

TEST(LanManagerRoad, OneChangeReachesTheOtherUsersGroupCalendar) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir managerFolder, userAFolder, userBFolder, userFolder;
    VirtualLan net(4);
    const int managerHost = 0, userAHost = 1, userBHost = 2, userHost = 3;

    QProcess* manager = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    ProcessLog managerSays{manager, {}};
    QProcess* user = net.start(userHost, KELMO_USER_BIN, {}, userFolder.path());
    ProcessLog userSays{user, {}};

    const QString upload = userAFolder.filePath("kelmoschLAN2");
    writeUpload(upload);
    net.start(userAHost, KELMO_LAN_PEER_BIN,
              {"--send", "USERA", "--every", "2000", "--serve", "8767", "--file", upload});

    // User B: announces itself, follows the manager's notices.
    std::unique_ptr<UdpEndpoint> endpoint;
    std::unique_ptr<TransferClient> download;
    {
        const VirtualLan::Inside inside(net, userBHost);
        endpoint = std::make_unique<UdpEndpoint>();
        endpoint->setLocalHost(net.address(userBHost));
        endpoint->setLocalPort(UdpEndpoint::defaultPort);
        endpoint->setRemotePort(UdpEndpoint::defaultPort);
        endpoint->setRemoteHost(QHostAddress::Broadcast);
        ASSERT_TRUE(endpoint->open()) << endpoint->errorString().toStdString();
        download = std::make_unique<TransferClient>("kelmoschLAN");
        download->setFolder(userBFolder.path());
    }
    QTimer announce;
    QObject::connect(&announce, &QTimer::timeout, [&] { endpoint->send("USERB"); });
    announce.start(2000);
    endpoint->send("USERB");

    QElapsedTimer clock;
    clock.start();
    std::optional<qint64> changeAnnounced;
    std::optional<qint64> changeArrived;
    bool mergePublished = false;
    const QString groupFile = QDir(userBFolder.path()).filePath("kelmoschLAN");
    QObject::connect(download.get(), &TransferClient::disconnected, [&](bool received) {
        if (received && changeAnnounced && !changeArrived && holdsChange(groupFile))
            changeArrived = clock.elapsed();
    });
    QObject::connect(endpoint.get(), &UdpEndpoint::dataIn,
                     [&](const QByteArray& datagram, const QHostAddress& sender) {
                         if (datagram == "IamIzmen" && sender == net.address(userAHost) &&
                             !changeAnnounced)
                             changeAnnounced = clock.elapsed();
                         if (datagram == "ZabirVGr" && sender == net.address(managerHost)) {
                             mergePublished = true;
                             const VirtualLan::Inside inside(net, userBHost);
                             download->request(net.address(managerHost), 8764);
                         }
                     });

    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.contains("User USERA registered") &&
                   managerSays.contains("User USERB registered");
        },
        15000))
        << managerSays.text.toStdString();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return userSays.contains("Online: the KelmoManager is at " +
                                     net.address(managerHost).toString().toLatin1());
        },
        15000))
        << userSays.text.toStdString();

    // A announces its upload once.
    net.start(userAHost, KELMO_LAN_PEER_BIN, {"--send", "IamIzmen", "--rounds", "1"});
    ASSERT_TRUE(test::waitUntil([&] { return changeArrived.has_value(); }, 15000))
        << "announced: " << changeAnnounced.has_value() << " merge published: " << mergePublished
        << "\n"
        << managerSays.text.toStdString();
    const qint64 road = *changeArrived - *changeAnnounced;
    RecordProperty("iamizmen_to_group_calendar_ms", static_cast<int>(road));
    std::printf("IamIzmen to the other user's group calendar: %lld ms\n",
                static_cast<long long>(road));
    EXPECT_TRUE(managerSays.contains("Calendar of USERA merged"));
    // Two ticks of the 1 s pump: one fetches and merges, the next publishes.
    EXPECT_LT(road, 3000);
    EXPECT_EQ(manager->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
