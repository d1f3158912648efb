// The road of one change on a virtual LAN: a real KelmoManager serves the
// group calendar and two real KelmoUser programs, each on a host of its own,
// register with it and go online. A third user (the peer program, announcing
// its own host name and serving its upload like a user program) uploads a
// changed calendar and announces it with "IamIzmen"; the manager fetches and
// merges it and publishes with "ZabirVGr"; both real users download and load
// the group calendar, which then holds the change.
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/user_upload.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

// The events of a calendar file with the given caption and resource.
int changedEvents(const QString& path, const std::string& user) {
    int found = 0;
    try {
        const CalendarFileReader file(path.toStdString());
        const std::unique_ptr<TSchedulerStorage> events =
            file.LoadEvents(LoadFallback::WithoutSyncIDField);
        for (int index = 0; index < events->GetEventCount(); ++index) {
            const TSchedulerEvent* event = events->GetEvent(index);
            if (event->Caption() == lan::kUploadedMeeting &&
                event->IsSharedWithResource(Variant(user)))
                ++found;
        }
    } catch (const std::exception&) {
    }
    return found;
}

TEST(LanManagerRoad, OneUploadedChangeReachesTheGroupCalendarsOfTwoRealUsers) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir managerFolder, uploaderFolder;
    std::array<QTemporaryDir, 2> userFolders;
    VirtualLan net(4);
    const int managerHost = 0, uploaderHost = 3;
    const std::array<int, 2> userHosts{1, 2};
    const QByteArray managerAddress = net.address(managerHost).toString().toLatin1();
    const QByteArray uploaderAddress = net.address(uploaderHost).toString().toLatin1();
    const std::string uploader = VirtualLan::hostName(uploaderHost).toStdString();
    QElapsedTimer clock;
    clock.start();

    QProcess* manager = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    std::array<QProcess*, 2> users{};
    std::vector<std::unique_ptr<LineLog>> userSays;
    for (size_t i = 0; i < users.size(); ++i) {
        users[i] = net.start(userHosts[i], KELMO_USER_BIN, {}, userFolders[i].path());
        userSays.push_back(std::make_unique<LineLog>(users[i], QProcess::StandardError, clock));
    }
    // The third user announces its name every 2 s, serves its upload to the
    // manager and reports the datagrams it hears, its own ones included.
    const QString upload = uploaderFolder.filePath("kelmoschLAN2");
    lan::writeUserUpload(upload, uploader);
    QProcess* third = net.start(uploaderHost, KELMO_LAN_PEER_BIN,
                                {"--send", QString::fromStdString(uploader), "--every", "2000",
                                 "--listen", "--serve", "8767", "--file", upload});
    LineLog thirdHears(third, QProcess::StandardOutput, clock);

    const std::array<QByteArray, 3> userNames{VirtualLan::hostName(userHosts[0]).toLatin1(),
                                              VirtualLan::hostName(userHosts[1]).toLatin1(),
                                              QByteArray(uploader.c_str())};
    auto namesEveryUser = [&](const QByteArray& text) {
        return std::all_of(userNames.begin(), userNames.end(),
                           [&](const QByteArray& name) { return text.contains(name); });
    };
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return std::all_of(userNames.begin(), userNames.end(), [&](const QByteArray& name) {
                return managerSays.find("User " + name + " registered").has_value();
            });
        },
        15000))
        << managerSays.all().toStdString();
    // Both users are online and have loaded a group calendar that names all
    // three users, with none of the third user's events yet.
    const QByteArray loaded = "Group calendar loaded:";
    auto lastLoad = [&](LineLog& says) {
        const QList<QByteArray> lines = says.all().split('\n');
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            if (line->contains(loaded))
                return *line;
        }
        return QByteArray();
    };
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_TRUE(test::waitUntil(
            [&] {
                const QByteArray line = lastLoad(*userSays[i]);
                return userSays[i]->find("Online: the KelmoManager is at " + managerAddress) &&
                       line.contains(" 0 events in the group calendar") && namesEveryUser(line);
            },
            15000))
            << userSays[i]->all().toStdString();
    }
    std::array<int, 2> loadsBefore{};
    for (size_t i = 0; i < users.size(); ++i)
        loadsBefore[i] = userSays[i]->count(loaded);

    // The third user announces its upload once.
    net.start(uploaderHost, KELMO_LAN_PEER_BIN, {"--send", "IamIzmen", "--rounds", "1"});
    const QByteArray announced = "heard " + uploaderAddress + " IamIzmen";
    const QByteArray published = "heard " + managerAddress + " ZabirVGr";
    const QByteArray holdsChange = loaded + " 3 events in the group calendar";
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return std::all_of(userSays.begin(), userSays.end(),
                               [&](auto& says) { return says->find(holdsChange).has_value(); });
        },
        15000))
        << thirdHears.all().toStdString() << managerSays.all().toStdString()
        << userSays[0]->all().toStdString() << userSays[1]->all().toStdString();

    const std::optional<qint64> announcedAt = thirdHears.find(announced);
    ASSERT_TRUE(announcedAt.has_value()) << thirdHears.all().toStdString();
    const std::optional<qint64> publishedAt = thirdHears.find(published, thirdHears.foundIndex());
    ASSERT_TRUE(publishedAt.has_value()) << thirdHears.all().toStdString();
    const std::optional<qint64> mergedAt =
        managerSays.find("Calendar of " + QByteArray(uploader.c_str()) + " merged");
    ASSERT_TRUE(mergedAt.has_value()) << managerSays.all().toStdString();
    EXPECT_EQ(thirdHears.count("request "), 1) << "one fetch of the upload";
    EXPECT_EQ(thirdHears.count(announced), 1);
    EXPECT_LE(*announcedAt, *mergedAt);
    EXPECT_LE(*mergedAt, *publishedAt);

    qint64 road = 0;
    for (size_t i = 0; i < users.size(); ++i) {
        const qint64 holdsAt = *userSays[i]->find(holdsChange);
        EXPECT_LE(*publishedAt, holdsAt);
        // One load after the publication: the change, every user still named,
        // and nothing of the third user's in the personal calendar.
        EXPECT_EQ(userSays[i]->count(loaded), loadsBefore[i] + 1)
            << userSays[i]->all().toStdString();
        const QByteArray line = lastLoad(*userSays[i]);
        EXPECT_TRUE(namesEveryUser(line)) << line.toStdString();
        EXPECT_TRUE(line.contains(", 0 in the personal calendar")) << line.toStdString();
        const QString received = QDir(userFolders[i].path()).filePath("kelmoschLAN");
        EXPECT_EQ(changedEvents(received, uploader), 1);
        road = std::max(road, holdsAt - *announcedAt);
        std::printf("IamIzmen to %s's group calendar: %lld ms\n",
                    qPrintable(VirtualLan::hostName(userHosts[i])),
                    static_cast<long long>(holdsAt - *announcedAt));
    }
    std::printf("IamIzmen to merge %lld ms, to ZabirVGr %lld ms, to both group calendars %lld ms\n",
                static_cast<long long>(*mergedAt - *announcedAt),
                static_cast<long long>(*publishedAt - *announcedAt), static_cast<long long>(road));
    // Reported, not bounded: how fast the road is belongs to a benchmark, and
    // a loaded machine must not fail this test.
    RecordProperty("iamizmen_to_group_calendars_ms", static_cast<int>(road));

    // Two more merges of the same upload: each replaces the series and its
    // exception as a whole, and the manager stays up.
    const QByteArray merged = "Calendar of " + QByteArray(uploader.c_str()) + " merged";
    for (int merges = 2; merges <= 3; ++merges) {
        net.start(uploaderHost, KELMO_LAN_PEER_BIN, {"--send", "IamIzmen", "--rounds", "1"});
        ASSERT_TRUE(test::waitUntil([&] { return managerSays.count(merged) == merges; }, 15000))
            << managerSays.all().toStdString();
        ASSERT_TRUE(test::waitUntil([&] { return thirdHears.count(published) == merges; }, 15000))
            << thirdHears.all().toStdString();
    }
    for (size_t i = 0; i < users.size(); ++i) {
        ASSERT_TRUE(test::waitUntil(
            [&] { return userSays[i]->count(loaded) == loadsBefore[i] + 3; }, 15000))
            << userSays[i]->all().toStdString();
        EXPECT_TRUE(lastLoad(*userSays[i]).contains(holdsChange))
            << lastLoad(*userSays[i]).toStdString();
    }
    EXPECT_EQ(manager->state(), QProcess::Running);
    for (QProcess* user : users)
        EXPECT_EQ(user->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
