// Both programs' transfer endpoints talking to each other over loopback.
#include "platform/net/tcp_client.h"
#include "platform/net/tcp_connection.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/transfer_test_support.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using test::calendarOfSize;
using test::calendarSized;
using test::entries;
using test::pattern;
using test::readFile;
using test::writeFile;

// A user program and the manager's two endpoints, each in a folder of its own.
class TransferDownload : public testing::Test {
protected:
    // Port 0 lets the system choose a free port, so the manager's server has to listen before its
    // port can be handed to the user program. The user's own server gets 0 as well, and tests ask
    // it for its port.
    void SetUp() override {
        ASSERT_TRUE(managerFolder.isValid() && userFolder.isValid());
        ServerSocket1.setFolder(managerFolder.path());
        ClientSocket2.setFolder(managerFolder.path());
        user.ClientSocket1.setFolder(userFolder.path());
        user.ServerSocket2.setFolder(userFolder.path());
        ASSERT_TRUE(ServerSocket1.listen(0, QHostAddress::LocalHost));
        // The address is looked up when the program needs it, not copied here, so a test can
        // change managerAddress later and be heard.
        user.setServerAddress([this] { return managerAddress; });
        user.setPorts(ServerSocket1.port(), 0);
        ASSERT_TRUE(user.listen());
        QObject::connect(&user, &GroupCalendarTransfer::downloadEnded, [this](bool received) {
            downloads.append(received);
            // Taking the calendar hands it over once. The second take must come back empty,
            // otherwise "twice" lands in the list and the comparison in the test fails.
            std::unique_ptr<TransitCalendarFile> calendar = user.ClientSocket1.takeReceived();
            handedOn.push_back(calendar ? CaptionsOf(*calendar) : "nothing");
            if (user.ClientSocket1.takeReceived())
                handedOn.push_back("twice");
        });
    }

    // Joins the captions without a separator, so a calendar with the single event "Filled" gives
    // exactly that word and a second event would show.
    static std::string CaptionsOf(const TransitCalendarFile& calendar) {
        std::string captions;
        for (int index = 0; index < calendar.events->GetEventCount(); ++index)
            captions += calendar.events->GetEvent(index)->Caption();
        return captions;
    }

    QString managerFile(const char* name) const { return managerFolder.filePath(name); }
    QString userFile(const char* name) const { return userFolder.filePath(name); }

    // Both folders are declared before the endpoints and so are removed after them, when no
    // endpoint can still have a file open there.
    QTemporaryDir managerFolder;
    QTemporaryDir userFolder;
    TransferServer ServerSocket1{"kelmoschLAN"};
    TransferClient ClientSocket2{"kelmoschLAN2"};
    GroupCalendarTransfer user;
    QHostAddress managerAddress{QHostAddress::LocalHost};
    QList<bool> downloads;
    // What the handlers of each download's end were handed of the calendar
    // that the download loaded: its events' captions.
    std::vector<std::string> handedOn;
};

// The parameter is the size of the group calendar in bytes.
class TransferDownloadSizes : public TransferDownload, public testing::WithParamInterface<int> {};

TEST_P(TransferDownloadSizes, TheGroupCalendarArrivesWhole) {
    // Size 0 stands for a file with no bytes at all, which is not a calendar, so it is not built
    // by calendarOfSize.
    const QByteArray calendar = GetParam() == 0 ? QByteArray() : calendarOfSize(GetParam());
    ASSERT_EQ(calendar.size(), GetParam());
    writeFile(managerFile("kelmoschLAN"), calendar);
    writeFile(userFile("kelmoschLAN"), "the calendar received before");

    user.RequestGroupCalendar();
    // The long limit is for the row of 20000000 bytes; the wait ends as soon as the download does.
    ASSERT_TRUE(test::waitUntil([&] { return !downloads.isEmpty(); }, 60000));
    EXPECT_FALSE(user.ClientSocket1.isActive());
    // An empty file gets no answer; the old calendar stays for loading.
    const bool sent = !calendar.isEmpty();
    EXPECT_EQ(downloads, QList<bool>{sent});
    EXPECT_EQ(handedOn, std::vector<std::string>{sent ? "Filled" : "nothing"});
    // Compared inside EXPECT_TRUE, so that a mismatch does not print megabytes of calendar.
    EXPECT_TRUE(readFile(userFile("kelmoschLAN")) ==
                (sent ? calendar : QByteArray("the calendar received before")));
    // Nothing but the calendar may be left, so a file used while receiving has to be gone again.
    EXPECT_EQ(entries(userFolder.path()), QStringList{"kelmoschLAN"});
}

// 7168 bytes and one more are the two sides of a chunk's end: the second needs another chunk for
// its last byte.
INSTANTIATE_TEST_SUITE_P(Sizes, TransferDownloadSizes,
                         testing::Values(0, 7168, 7169, 100000, 20000000));

// Fixes the bytes on the wire with a plain connection, so that a change made to both endpoints
// alike, which the other tests here would not notice, fails.
TEST_F(TransferDownload, TheAnswerIsTheHeaderThenTheFile) {
    const QByteArray calendar = pattern(7169);
    // No calendar is needed here: the raw client stores the bytes without loading them.
    writeFile(managerFile("kelmoschLAN"), calendar);
    TcpClient raw;
    TcpConnection* connection = raw.open(QHostAddress::LocalHost, ServerSocket1.port());
    QByteArray received;
    QObject::connect(connection, &TcpConnection::writeReady, [](TcpConnection* c) {
        c->send(QByteArray::fromStdString(
            TransferHeader{kSendMeTheFile, -1, 0, 0, "kelmoschLAN"}.toBytes()));
    });
    QObject::connect(connection, &TcpConnection::readReady,
                     [&](TcpConnection* c) { received += c->receiveAll(); });

    // Command, -1, size and offset take four bytes each and the name's length one, which makes 17.
    // The name's 11 letters and its closing zero make 12 more, 29 in all.
    ASSERT_TRUE(test::waitUntil([&] { return received.size() >= 29 + calendar.size(); }));
    // Numbers go with the lowest byte first: 7169 is 0x1C01 and appears as 011c0000. The 0c before
    // the name is its length of 12, closing zero included.
    EXPECT_EQ(received.left(29).toHex(), "02000000ffffffff011c0000000000000c"
                                         "6b656c6d6f7363684c414e00");
    EXPECT_TRUE(received.mid(29) == calendar);
    raw.close();
}

// After an announcement every user program downloads at once.
TEST_F(TransferDownload, TheManagerServesSeveralDownloadsAtOnce) {
    const QByteArray calendar = calendarOfSize(1000000);
    writeFile(managerFile("kelmoschLAN"), calendar);
    QTemporaryDir folders[3];
    TransferClient users[3]{TransferClient("kelmoschLAN"), TransferClient("kelmoschLAN"),
                            TransferClient("kelmoschLAN")};
    QList<bool> ended;
    for (int i = 0; i < 3; ++i) {
        // Each client saves under the same file name and so needs a folder of its own.
        users[i].setFolder(folders[i].path());
        QObject::connect(&users[i], &TransferClient::disconnected,
                         [&](bool received) { ended.append(received); });
        // The requests are started without running events in between, so all three are open before
        // the first can end.
        ASSERT_TRUE(users[i].request(QHostAddress::LocalHost, ServerSocket1.port()));
    }

    ASSERT_TRUE(test::waitUntil([&] { return ended.size() == 3; }));
    EXPECT_EQ(ended, (QList<bool>{true, true, true}));
    for (const QTemporaryDir& folder : folders) {
        EXPECT_TRUE(readFile(folder.filePath("kelmoschLAN")) == calendar);
    }
}

TEST_F(TransferDownload, TheManagerFetchesTheUsersCalendar) {
    const QByteArray own = calendarOfSize(30000, 3);
    writeFile(userFile("kelmoschLAN2"), own);
    QList<bool> fetched;
    QObject::connect(&ClientSocket2, &TransferClient::disconnected,
                     [&](bool received) { fetched.append(received); });

    // The reverse direction: here the user program is the server, on the port the system chose for
    // it in SetUp.
    ASSERT_TRUE(ClientSocket2.request(QHostAddress::LocalHost, user.ServerSocket2.port()));
    ASSERT_TRUE(test::waitUntil([&] { return !fetched.isEmpty(); }));
    EXPECT_EQ(fetched, QList<bool>{true});
    EXPECT_TRUE(readFile(managerFile("kelmoschLAN2")) == own);
}

// What arrives whole but cannot be loaded never takes the place of the
// calendar received before: not the group calendar a user downloads, nor a
// user's calendar the manager fetches.
TEST_F(TransferDownload, AReceivedFileThatIsNoCalendarLeavesTheOldOneInPlace) {
    // The first half of a calendar with a section added behind the cut, so that its end looks like
    // that of a whole file. Looking for closing sections alone would let it pass.
    const QByteArray cut = calendarOfSize(5000).left(2500) + "\r\n[ANNA]\r\nVisible=Yes\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
    } damaged[] = {{"text of a calendar's length", calendarSized("not a calendar at all")},
                   {"a calendar cut short, with its sections", cut}};
    QList<bool> fetched;
    QStringList reasons;
    QObject::connect(&ClientSocket2, &TransferClient::disconnected,
                     [&](bool received) { fetched.append(received); });
    // The two clients have different types, and the list needs one common type, hence the casts to
    // the base.
    for (TransferEndpoint* client : {static_cast<TransferEndpoint*>(&user.ClientSocket1),
                                     static_cast<TransferEndpoint*>(&ClientSocket2)}) {
        QObject::connect(client, &TransferEndpoint::abandoned,
                         [&](const QString& reason) { reasons.append(reason); });
    }
    const QByteArray before = calendarOfSize(3000, 5);
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        downloads.clear();
        handedOn.clear();
        fetched.clear();
        reasons.clear();
        for (const char* name : {"kelmoschLAN", "kelmoschLAN2"}) {
            // The damaged bytes go to the side that sends, the earlier calendar to the side that
            // receives: the manager sends kelmoschLAN and the user sends kelmoschLAN2. The
            // QByteArray makes this a comparison of text, not of pointers.
            writeFile(managerFile(name), name == QByteArray("kelmoschLAN") ? c.bytes : before);
            writeFile(userFile(name), name == QByteArray("kelmoschLAN") ? before : c.bytes);
        }

        user.RequestGroupCalendar();
        // Both transfers run at the same time, one in each direction, and the wait below is for
        // both.
        ASSERT_TRUE(ClientSocket2.request(QHostAddress::LocalHost, user.ServerSocket2.port()));
        ASSERT_TRUE(test::waitUntil([&] { return !downloads.isEmpty() && !fetched.isEmpty(); }));
        EXPECT_EQ(downloads, QList<bool>{false});
        EXPECT_EQ(handedOn, std::vector<std::string>{"nothing"});
        EXPECT_EQ(fetched, QList<bool>{false});
        // One reason from each client. Two from one and none from the other would give the same
        // number, but the old files are checked on both sides as well.
        ASSERT_EQ(reasons.size(), 2);
        for (const QString& reason : reasons)
            EXPECT_TRUE(reason.contains("is no calendar that can be loaded"))
                << reason.toStdString();
        EXPECT_TRUE(readFile(userFile("kelmoschLAN")) == before);
        EXPECT_TRUE(readFile(managerFile("kelmoschLAN2")) == before);
        EXPECT_EQ(entries(userFolder.path()), (QStringList{"kelmoschLAN", "kelmoschLAN2"}));
        EXPECT_EQ(entries(managerFolder.path()), (QStringList{"kelmoschLAN", "kelmoschLAN2"}));
    }
}

TEST_F(TransferDownload, TheUserServesNoOneButTheServingManager) {
    writeFile(userFile("kelmoschLAN2"), "own calendar");
    writeFile(managerFile("kelmoschLAN2"), "fetched before");
    QList<bool> fetched;
    QObject::connect(&ClientSocket2, &TransferClient::disconnected,
                     [&](bool received) { fetched.append(received); });

    for (const QHostAddress& manager : {QHostAddress("127.0.0.2"), QHostAddress()}) {
        SCOPED_TRACE(manager.toString().toStdString());
        managerAddress = manager;
        fetched.clear();
        // The request itself still succeeds, as it only begins the connection; the refusal shows
        // as an end without a received file.
        ASSERT_TRUE(ClientSocket2.request(QHostAddress::LocalHost, user.ServerSocket2.port()));
        ASSERT_TRUE(test::waitUntil([&] { return !fetched.isEmpty(); }));
        EXPECT_EQ(fetched, QList<bool>{false});
        EXPECT_EQ(readFile(managerFile("kelmoschLAN2")), "fetched before");
    }
}

TEST_F(TransferDownload, AMissingFileClosesOnlyThatConnection) {
    QList<bool> fetched;
    QObject::connect(&ClientSocket2, &TransferClient::disconnected,
                     [&](bool received) { fetched.append(received); });
    ASSERT_TRUE(ClientSocket2.request(QHostAddress::LocalHost, user.ServerSocket2.port()));
    ASSERT_TRUE(test::waitUntil([&] { return fetched.size() == 1; }));
    // A fetch that got no answer must not leave an empty file behind.
    EXPECT_EQ(entries(managerFolder.path()), QStringList{});

    writeFile(userFile("kelmoschLAN2"), calendarOfSize(2000));
    // The same client and the same server again, which shows that neither was stopped by the
    // failed attempt.
    ASSERT_TRUE(ClientSocket2.request(QHostAddress::LocalHost, user.ServerSocket2.port()));
    ASSERT_TRUE(test::waitUntil([&] { return fetched.size() == 2; }));
    EXPECT_EQ(fetched, (QList<bool>{false, true}));
    EXPECT_EQ(readFile(managerFile("kelmoschLAN2")), calendarOfSize(2000));
}

TEST_F(TransferDownload, ARequestDuringADownloadDownloadsAgainAfterIt) {
    writeFile(managerFile("kelmoschLAN"), calendarOfSize(2000000));
    user.RequestGroupCalendar();
    EXPECT_TRUE(user.ClientSocket1.isActive());
    // Announcements while the download runs: one more download, not two.
    user.RequestGroupCalendar();
    user.RequestGroupCalendar();
    // Slots run in the order they were connected, so the one from SetUp has already counted the
    // download here. The file is exchanged before the remembered download begins, which is why
    // that one must bring the new content.
    QObject::connect(&user, &GroupCalendarTransfer::downloadEnded, [&] {
        if (downloads.size() == 1) {
            // The manager published again meanwhile.
            writeFile(managerFile("kelmoschLAN"), calendarOfSize(2000, 1));
        }
    });

    ASSERT_TRUE(test::waitUntil([&] { return downloads.size() == 2; }, 20000));
    // Time for a third download to appear, should the two announcements have been remembered
    // separately.
    test::runEvents(200);
    EXPECT_EQ(downloads, (QList<bool>{true, true}));
    EXPECT_EQ(readFile(userFile("kelmoschLAN")), calendarOfSize(2000, 1));
}

TEST_F(TransferDownload, AFailedConnectionLeavesTheClientReadyForTheNext) {
    // Noted while the server still listens. The user program keeps calling this port, so the
    // server has to come back on the same one.
    const quint16 closedPort = ServerSocket1.port();
    ServerSocket1.close();
    writeFile(userFile("kelmoschLAN"), "the calendar received before");
    int failures = 0;
    QObject::connect(&user.ClientSocket1, &TransferClient::failed, [&] { ++failures; });

    user.RequestGroupCalendar();
    user.RequestGroupCalendar(); // remembered, and tried after the failure
    // One failure for the first request and one for the remembered one. A failed connection
    // reports failed and not downloadEnded, so downloads stays empty.
    ASSERT_TRUE(test::waitUntil([&] { return failures == 2; }));
    EXPECT_FALSE(user.ClientSocket1.isActive());
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(readFile(userFile("kelmoschLAN")), "the calendar received before");

    writeFile(managerFile("kelmoschLAN"), calendarOfSize(2000, 2));
    ASSERT_TRUE(ServerSocket1.listen(closedPort, QHostAddress::LocalHost));
    user.RequestGroupCalendar();
    ASSERT_TRUE(test::waitUntil([&] { return downloads.size() == 1; }));
    EXPECT_EQ(readFile(userFile("kelmoschLAN")), calendarOfSize(2000, 2));
    // The earlier failures left nothing pending that would try again by itself.
    EXPECT_EQ(failures, 2);
}

} // namespace
} // namespace kelmo
