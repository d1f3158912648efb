// The transfer endpoints against peers that send exactly the bytes a test
// scripts: split, joined, cut, refused and stalled transfers.
#include "platform/net/tcp_client.h"
#include "platform/net/tcp_connection.h"
#include "platform/net/tcp_server.h"
#include "tests/support/small_disk.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/transfer_test_support.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace std::chrono_literals;
using test::calendarOfSize;
using test::entries;
using test::pattern;
using test::readFile;
using test::writeFile;

// Builds a header with the second field at its usual -1. The values are not checked, so tests can
// also build headers that must be refused.
QByteArray header(std::int32_t command, std::int32_t size, std::int32_t offset,
                  const std::string& name) {
    return QByteArray::fromStdString(TransferHeader{command, -1, size, offset, name}.toBytes());
}

QByteArray answer(const QByteArray& file) {
    return header(kTheFileFollows, std::int32_t(file.size()), 0, "kelmoschLAN") + file;
}

// A manager that answers a whole request with scripted pieces: each piece
// goes in one send, 100 ms after the one before, and the connection is
// closed after the last when asked to.
struct ScriptedManager {
    // Accepts connections and plays its pieces to each one. Members describe the latest
    // connection, so a test that downloads more than once has to reset them.
    ScriptedManager() {
        EXPECT_TRUE(server.listen(0, QHostAddress::LocalHost));
        QObject::connect(&server, &TcpServer::accepted, [this](TcpConnection* c) {
            connection = c;
            QObject::connect(c, &TcpConnection::readReady, [this](TcpConnection* c) {
                request += c->receiveAll();
                // 29 bytes are a whole request for kelmoschLAN: 17 of numbers and length, 11
                // letters and a closing zero. The bytes add up over reads and connections, so
                // request must be cleared before another download, or the sum passes 29 and no
                // answer is sent.
                if (request.size() == 29) {
                    sendPiece(0);
                }
            });
            QObject::connect(c, &TcpConnection::disconnected, [this] { ended = true; });
        });
    }
    void sendPiece(qsizetype index) {
        // Reached 100 ms after the last piece. With three pieces the sends are at 0, 100 and 200
        // ms and the close, when asked for, at 300 ms.
        if (index == pieces.size()) {
            if (closeAfterwards) {
                connection->close();
            }
            return;
        }
        connection->send(pieces[index]);
        // The connection is the timer's context, so a piece still due is dropped when the
        // connection is deleted.
        QTimer::singleShot(100, connection, [this, index] { sendPiece(index + 1); });
    }

    TcpServer server;
    // Becomes null when the connection is deleted, so tests wait for it to be set before they send
    // through it.
    QPointer<TcpConnection> connection;
    QList<QByteArray> pieces;
    bool closeAfterwards = false;
    QByteArray request;
    bool ended = false;
};

class TransferPeer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        user.ClientSocket1.setFolder(folder.path());
        user.ServerSocket2.setFolder(folder.path());
        // Both endpoints measure time by now, which moves only when a test moves it. The event
        // loop still runs in real time, so 30 seconds of waiting pass in a moment.
        user.ClientSocket1.setClock([this] { return now; });
        user.ServerSocket2.setClock([this] { return now; });
        user.setServerAddress([] { return QHostAddress(QHostAddress::LocalHost); });
        user.setPorts(manager.server.port(), 0);
        ASSERT_TRUE(user.listen());
        QObject::connect(&user, &GroupCalendarTransfer::downloadEnded,
                         [this](bool received) { downloads.append(received); });
        QObject::connect(&user.ClientSocket1, &TransferEndpoint::abandoned,
                         [this](const QString& reason) { reasons.append(reason); });
        // An earlier calendar lies in the folder before each test, so that a failed download can
        // be shown to keep it.
        writeFile(folder.filePath("kelmoschLAN"), old);
    }

    // Downloads with the manager's scripted answer; false when it never ended.
    bool download() {
        // The wait looks for any entry in downloads, so the list must be empty beforehand, or this
        // returns before the new download has ended.
        user.RequestGroupCalendar();
        return test::waitUntil([&] { return !downloads.isEmpty(); });
    }
    QByteArray received() const { return readFile(folder.filePath("kelmoschLAN")); }

    const QByteArray old = "the calendar received before";
    QTemporaryDir folder;
    ScriptedManager manager;
    GroupCalendarTransfer user;
    std::chrono::milliseconds now{0};
    QList<bool> downloads;
    QStringList reasons;
};

TEST_F(TransferPeer, TheHeaderAndTheFirstChunkInOneRead) {
    const QByteArray file = calendarOfSize(7169);
    // The first piece holds the 29 bytes of the header and 7168 of the file, the second the one
    // byte left of 7169.
    manager.pieces = {answer(file).left(29 + 7168), file.right(1)};

    ASSERT_TRUE(download());
    EXPECT_EQ(manager.request, header(kSendMeTheFile, 0, 0, "kelmoschLAN"));
    EXPECT_EQ(downloads, QList<bool>{true});
    EXPECT_TRUE(received() == file);
    // The script leaves its side open, so it is the client that closes once the file is whole.
    EXPECT_TRUE(manager.ended);
}

TEST_F(TransferPeer, AHeaderSplitOverTwoReads) {
    const QByteArray file = calendarOfSize(20000);
    const QByteArray bytes = answer(file);
    // The header's 29 bytes are cut after 10 and 20; its last 9 arrive together with the whole
    // file. The client must keep the parts until the header is complete.
    manager.pieces = {bytes.left(10), bytes.mid(10, 10), bytes.mid(20)};

    ASSERT_TRUE(download());
    EXPECT_EQ(downloads, QList<bool>{true});
    EXPECT_TRUE(received() == file);
}

TEST_F(TransferPeer, MoreThanOneBufferWaitingAtOnce) {
    const QByteArray file = calendarOfSize(100000);
    manager.pieces = {answer(file)};

    ASSERT_TRUE(download());
    EXPECT_EQ(downloads, QList<bool>{true});
    EXPECT_TRUE(received() == file);
}

TEST_F(TransferPeer, AConnectionCutMidwayKeepsTheOldFile) {
    // The header promises 100000 bytes and less than half of them arrive before the close.
    manager.pieces = {answer(pattern(100000)).left(50000)};
    manager.closeAfterwards = true;

    ASSERT_TRUE(download());
    EXPECT_EQ(downloads, QList<bool>{false});
    EXPECT_EQ(received(), old);
    EXPECT_EQ(entries(folder.path()), QStringList{"kelmoschLAN"});
}

TEST_F(TransferPeer, AnAnswerTheClientDoesNotTakeTouchesNoFile) {
    const QByteArray file = pattern(100);
    // Each answer differs from a good one in the point its name gives. The last asks to continue
    // at byte 10 and brings the 990 bytes that would complete 1000, but the file on disk has 28
    // bytes, so the parts do not meet.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a request", header(kSendMeTheFile, 100, 0, "kelmoschLAN") + file},
        {"an unknown command", header(3, 100, 0, "kelmoschLAN") + file},
        {"the other file", header(kTheFileFollows, 100, 0, "kelmoschLAN2") + file},
        {"a path", header(kTheFileFollows, 100, 0, "../kelmoschLAN") + file},
        {"no name", header(kTheFileFollows, 100, 0, std::string(255, 'k')) + file},
        {"a negative offset", header(kTheFileFollows, 100, -1, "kelmoschLAN") + file},
        {"an offset beyond the size", header(kTheFileFollows, 100, 101, "kelmoschLAN")},
        {"a file of 256 MiB, larger than any calendar",
         header(kTheFileFollows, 256 * 1024 * 1024, 0, "kelmoschLAN")},
        {"a file over the largest calendar",
         header(kTheFileFollows, std::int32_t(kLargestReceivedFile + 1), 0, "kelmoschLAN")},
        {"an empty file", header(kTheFileFollows, 0, 0, "kelmoschLAN")},
        {"a file shorter than an empty calendar",
         header(kTheFileFollows, std::int32_t(SmallestCalendarFileSize() - 1), 0, "kelmoschLAN") +
             pattern(qsizetype(SmallestCalendarFileSize() - 1))},
        {"a continuation of another length",
         header(kTheFileFollows, 1000, 10, "kelmoschLAN") + pattern(990)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        downloads.clear();
        reasons.clear();
        // Without this the next request would bring the sum to 58 bytes, and the manager would
        // wait for 29 in vain.
        manager.request.clear();
        manager.ended = false;
        manager.pieces = {c.bytes};
        ASSERT_TRUE(download());
        EXPECT_EQ(downloads, QList<bool>{false});
        EXPECT_EQ(reasons.size(), 1);
        // The client has given up by now, but the manager may hear of the closed connection a
        // little later, hence a wait of its own.
        EXPECT_TRUE(test::waitUntil([&] { return manager.ended; }));
        EXPECT_EQ(received(), old);
        EXPECT_EQ(entries(folder.path()), QStringList{"kelmoschLAN"});
    }
}

TEST_F(TransferPeer, AnAnswerWithAnOffsetContinuesTheFileOnDisk) {
    const QByteArray file = calendarOfSize(5000);
    // The client asks from the start, and it is the answer that chooses to continue: 1000 bytes on
    // disk and 4000 sent make the 5000 announced.
    writeFile(folder.filePath("kelmoschLAN"), file.left(1000));
    manager.pieces = {header(kTheFileFollows, 5000, 1000, "kelmoschLAN") + file.mid(1000)};

    ASSERT_TRUE(download());
    EXPECT_EQ(downloads, QList<bool>{true});
    EXPECT_TRUE(received() == file);
}

TEST_F(TransferPeer, ADownloadThatStallsIsAbandoned) {
    manager.pieces = {answer(pattern(100000)).left(1000)};
    user.RequestGroupCalendar();
    ASSERT_TRUE(test::waitUntil([&] { return manager.connection && !manager.request.isEmpty(); }));
    // Lets the first piece arrive before the clock moves, so that its bytes count as progress at
    // time zero.
    test::runEvents(300);

    now += 29s;
    // The clock's jump has no effect until the endpoint looks at it. This is real time for that
    // look, so that still being active after 29 seconds means something.
    test::runEvents(1200);
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_TRUE(user.ClientSocket1.isActive());

    // The thirtieth second without a byte ends the download.
    now += 1s;
    ASSERT_TRUE(test::waitUntil([&] { return !downloads.isEmpty(); }));
    EXPECT_EQ(downloads, QList<bool>{false});
    EXPECT_FALSE(user.ClientSocket1.isActive());
    EXPECT_EQ(received(), old);
    EXPECT_EQ(entries(folder.path()), QStringList{"kelmoschLAN"});
    EXPECT_TRUE(test::waitUntil([&] { return manager.ended; }));
}

// One byte every 20 seconds would have kept the download open for ever.
TEST_F(TransferPeer, ADownloadThatTricklesIsAbandonedThoughBytesKeepComing) {
    manager.pieces = {answer(pattern(1000000)).left(1000)};
    user.RequestGroupCalendar();
    ASSERT_TRUE(test::waitUntil([&] { return manager.connection && !manager.request.isEmpty(); }));
    test::runEvents(300);

    for (int byte = 0; byte < 2; ++byte) {
        // The bytes come at 20 and 40 seconds. No silence reaches the 30 seconds that end a
        // stalled download, so counting the time since the last byte would not be enough.
        now += 20s;
        manager.connection->send(pattern(1, byte));
        test::runEvents(1200);
    }
    ASSERT_TRUE(test::waitUntil([&] { return !downloads.isEmpty(); }));
    EXPECT_EQ(downloads, QList<bool>{false});
    EXPECT_EQ(reasons.size(), 1);
    EXPECT_EQ(received(), old);
    EXPECT_EQ(entries(folder.path()), QStringList{"kelmoschLAN"});
}

// A slow line that still brings enough in every window goes on to the end,
// which its deadline leaves room for: 30 s and 32 s more for 4 MiB.
TEST_F(TransferPeer, ADownloadThatMovesEnoughInEveryWindowGoesOn) {
    const QByteArray file = calendarOfSize(4 * 1024 * 1024);
    const QByteArray bytes = answer(file);
    // A third rounded up: the file and its header are 4194333 bytes, so two pieces of 1398112 and
    // a slightly shorter one cover them.
    const qsizetype piece = bytes.size() / 3 + 1;
    manager.pieces = {bytes.left(piece)};
    user.RequestGroupCalendar();
    ASSERT_TRUE(test::waitUntil([&] { return manager.connection && !manager.request.isEmpty(); }));
    test::runEvents(300);

    for (qsizetype sent = piece; sent < bytes.size(); sent += piece) {
        // The pieces come at 0, 29 and 58 seconds, each one second before its window closes and
        // the last within the 62 seconds of the deadline.
        now += 29s;
        test::runEvents(1200);
        ASSERT_TRUE(downloads.isEmpty()) << "abandoned after " << sent << " bytes";
        manager.connection->send(bytes.mid(sent, piece));
    }
    ASSERT_TRUE(test::waitUntil([&] { return !downloads.isEmpty(); }));
    EXPECT_EQ(downloads, QList<bool>{true});
    EXPECT_TRUE(received() == file);
}

// 3000 bytes a second pass every progress check and would bring 1 MiB in
// six minutes; no transfer on a LAN may take longer than 30 s and 8 s more
// for a MiB.
TEST_F(TransferPeer, ADownloadSlowerThanAnyLanEndsAtItsDeadline) {
    const QByteArray bytes = answer(pattern(1024 * 1024));
    manager.pieces = {bytes.left(3000)};
    user.RequestGroupCalendar();
    ASSERT_TRUE(test::waitUntil([&] { return manager.connection && !manager.request.isEmpty(); }));
    test::runEvents(300);

    qsizetype sent = 3000;
    // The steps end at 37 seconds, one short of the deadline for 1 MiB. The count of a step is in
    // seconds, so 10 s bring 30000 bytes, and 114000 have been sent by the end.
    for (const auto step : {10s, 10s, 10s, 7s}) {
        now += step;
        manager.connection->send(bytes.mid(sent, 3000 * step.count()));
        sent += 3000 * step.count();
        test::runEvents(1200);
        ASSERT_TRUE(downloads.isEmpty()) << "abandoned at " << now.count() << " ms";
    }
    // 39 seconds, past the limit of 30 + 8.
    now += 2s;
    ASSERT_TRUE(test::waitUntil([&] { return !downloads.isEmpty(); }));
    EXPECT_EQ(downloads, QList<bool>{false});
    // The text shows that the deadline ended it and not a lack of progress.
    EXPECT_EQ(reasons, QStringList{"the transfer of 1048576 bytes did not end within 38 seconds"});
    EXPECT_EQ(received(), old);
    EXPECT_EQ(entries(folder.path()), QStringList{"kelmoschLAN"});
}

// The file is written beside the old one while it arrives; a disk that fills
// up on the way ends the download, and the old calendar stays.
TEST_F(TransferPeer, AFullDiskWhileReceivingKeepsTheOldFileAndTellsWhy) {
    // 128 KiB hold the old calendar and part of the new one, but not the 1000000 bytes announced.
    const test::SmallDisk disk(128 * 1024);
    if (!disk.ready()) {
        // Where such a disk cannot be set up the test is skipped, not failed.
        GTEST_SKIP() << disk.why().toStdString();
    }
    user.ClientSocket1.setFolder(disk.folder());
    const QString target = disk.folder() + "/kelmoschLAN";
    writeFile(target, old);
    manager.pieces = {answer(pattern(1000000))};

    ASSERT_TRUE(download());
    EXPECT_EQ(downloads, QList<bool>{false});
    ASSERT_EQ(reasons.size(), 1);
    // The system's own words for a full disk, in the local encoding, must be part of the reason,
    // so that the user learns what to do.
    EXPECT_TRUE(reasons.front().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << reasons.front().toStdString();
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(entries(disk.folder()), QStringList{"kelmoschLAN"});

    // With room for it, the next download replaces the old calendar.
    downloads.clear();
    manager.request.clear();
    // 60000 bytes fit beside the old calendar. Had the failed download left its part on the disk,
    // there would be no room for them.
    manager.pieces = {answer(calendarOfSize(60000))};
    ASSERT_TRUE(download());
    EXPECT_EQ(downloads, QList<bool>{true});
    EXPECT_TRUE(readFile(target) == calendarOfSize(60000));
}

// What a peer gets from the user program's server for a request.
struct Asker {
    // The request is copied into the handler, which runs from the event loop after the constructor
    // has returned. An empty request opens the connection and stays silent.
    Asker(quint16 port, QByteArray request) {
        TcpConnection* connection = client.open(QHostAddress::LocalHost, port);
        QObject::connect(connection, &TcpConnection::writeReady, [request](TcpConnection* c) {
            if (!request.isEmpty()) {
                c->send(request);
            }
        });
        QObject::connect(connection, &TcpConnection::readReady,
                         [this](TcpConnection* c) { answer += c->receiveAll(); });
        QObject::connect(connection, &TcpConnection::disconnected, [this] { ended = true; });
    }
    TcpClient client;
    QByteArray answer;
    bool ended = false;
};

// The user's server gives out kelmoschLAN2 from its start and nothing else. Even ./kelmoschLAN2,
// which leads to the same file, is refused, as the name must match exactly.
TEST_F(TransferPeer, TheUsersServerClosesOnAWrongRequestWithoutAnswer) {
    const QByteArray own = pattern(3000);
    const QString ownFile = folder.filePath("kelmoschLAN2");
    writeFile(ownFile, own);
    const struct {
        const char* what;
        QByteArray request;
    } cases[] = {
        {"an answer instead of a request", header(kTheFileFollows, 5, 0, "kelmoschLAN2") + "12345"},
        {"the group calendar", header(kSendMeTheFile, 0, 0, "kelmoschLAN")},
        {"a path", header(kSendMeTheFile, 0, 0, "./kelmoschLAN2")},
        {"an offset beyond the size", header(kSendMeTheFile, 0, 1, "kelmoschLAN2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Asker asker(user.ServerSocket2.port(), c.request);
        ASSERT_TRUE(test::waitUntil([&] { return asker.ended; }));
        // The connection has ended, so no byte can follow: a refused peer gets neither a header
        // nor an explanation.
        EXPECT_TRUE(asker.answer.isEmpty());
        EXPECT_TRUE(readFile(ownFile) == own);
        EXPECT_EQ(entries(folder.path()), (QStringList{"kelmoschLAN", "kelmoschLAN2"}));
    }
    // The server still answers the right request.
    Asker asker(user.ServerSocket2.port(), header(kSendMeTheFile, 0, 0, "kelmoschLAN2"));
    // The header is 30 bytes here and not 29, as kelmoschLAN2 has one letter more.
    ASSERT_TRUE(test::waitUntil([&] { return asker.answer.size() == 30 + own.size(); }));
    EXPECT_TRUE(asker.answer.mid(30) == own);
}

TEST_F(TransferPeer, AConnectionThatNeverAsksIsDropped) {
    Asker silent(user.ServerSocket2.port(), {});
    test::runEvents(300);
    // The limit of 30 seconds also holds for a peer that connects and asks for nothing: at 29 it
    // is still connected, one second later it is dropped.
    now += 29s;
    test::runEvents(1200);
    EXPECT_FALSE(silent.ended);
    now += 1s;
    EXPECT_TRUE(test::waitUntil([&] { return silent.ended; }));
}

} // namespace
} // namespace kelmo
