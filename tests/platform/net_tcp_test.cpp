/*
 * Runs real client and server connections over loopback within one process and counts the signals
 * each side sees. The handlers are attached after open has returned, so the tests rely on
 * connection results arriving later, through the event loop. Sending follows one contract
 * throughout: a negative result means that nothing was taken, and writeReady tells when to try
 * again. The tests also fix how closing, aborting and failing are reported, and how often.
 */
#include "tests/support/wait_until.h"
#include "platform/net/tcp_client.h"
#include "platform/net/tcp_connection.h"
#include "platform/net/tcp_server.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace kelmo {
namespace {

// What one side saw of one connection.
struct Events {
    // The lambdas keep this without a context object, so an Events has to stay alive and in place
    // for as long as the watched connection can signal.
    void watch(TcpConnection* connection) {
        QObject::connect(connection, &TcpConnection::connected, [this] { ++connected; });
        QObject::connect(connection, &TcpConnection::readReady,
                         [this](TcpConnection* c) { received += c->receiveAll(); });
        QObject::connect(connection, &TcpConnection::writeReady, [this] { ++writeReady; });
        QObject::connect(connection, &TcpConnection::disconnected, [this] { ++disconnected; });
        QObject::connect(connection, &TcpConnection::errorOccurred,
                         [this](TcpConnection*, const QString& m) { errors.append(m); });
    }
    int connected = 0;
    int writeReady = 0;
    int disconnected = 0;
    QStringList errors;
    QByteArray received;
};

// Sends a block of bytes the way the transfer code does: as much as the
// connection takes now, the rest on each writeReady.
struct Sender {
    Sender(TcpConnection* connection, QByteArray data) : data(std::move(data)) {
        QObject::connect(connection, &TcpConnection::writeReady,
                         [this](TcpConnection* c) { sendMore(c); });
    }
    void sendMore(TcpConnection* connection) {
        // A send may take fewer bytes than offered, so done moves by what was accepted. After a
        // refusal the next writeReady resumes at exactly that byte.
        while (done < data.size()) {
            const qint64 sent = connection->send(data.constData() + done,
                                                 std::min<qint64>(7168, data.size() - done));
            if (sent < 0) {
                ++wouldBlock;
                return;
            }
            done += sent;
        }
        // Closing right after the last send loses nothing, because bytes already queued are still
        // delivered.
        connection->close();
    }
    QByteArray data;
    qint64 done = 0;
    int wouldBlock = 0;
};

QByteArray pattern(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i) {
        // The first term alone would repeat every 256 bytes. The second shifts it slowly, so a
        // lost or doubled block of that size shows in the comparison.
        bytes[i] = char(i * 7 + i / 251);
    }
    return bytes;
}

class NetTcp : public testing::Test {
protected:
    // Port 0 lets the system choose a free port, which the tests read back from the server. This
    // avoids clashes with other programs and tests.
    void SetUp() override { ASSERT_TRUE(server.listen(0, QHostAddress::LocalHost)); }
    TcpServer server;
    TcpClient client;
};

TEST_F(NetTcp, ServerSendsAFileThroughWouldBlockAndWriteReady) {
    // 8 MiB are meant to exceed what the connection takes at once, so that sending is refused at
    // least once and the path through writeReady is really used.
    const QByteArray file = pattern(8 * 1024 * 1024);
    Events served;
    std::unique_ptr<Sender> sender;
    std::weak_ptr<int> record;
    QObject::connect(&server, &TcpServer::accepted, [&](TcpConnection* c) {
        served.watch(c);
        auto owned = std::make_shared<int>(1);
        // After this handler returns, the connection holds the only strong reference. The weak
        // pointer thus shows whether the connection has let go of its data.
        record = owned;
        c->data() = owned;
        QObject::connect(c, &TcpConnection::readReady, [&](TcpConnection* c) {
            // The request has come: answer from now on at every writeReady.
            sender = std::make_unique<Sender>(c, file);
            // The first attempt is made directly; the Sender's own handler takes over after a
            // refusal.
            sender->sendMore(c);
        });
    });

    Events fetched;
    TcpConnection* connection = client.open(QHostAddress::LocalHost, server.port());
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(client.isActive());
    // A client carries one connection at a time, so a second open is turned down while the first
    // is active.
    EXPECT_EQ(client.open(QHostAddress::LocalHost, server.port()), nullptr);
    fetched.watch(connection);
    QObject::connect(connection, &TcpConnection::writeReady, [](TcpConnection* c) {
        if (c->send("kelmoschLAN") < 0) {
            FAIL() << "the request must be taken at once";
        }
    });

    ASSERT_TRUE(
        test::waitUntil([&] { return fetched.disconnected && served.disconnected; }, 20000));
    EXPECT_EQ(fetched.received, file);
    EXPECT_EQ(served.received, "kelmoschLAN");
    EXPECT_GT(sender->wouldBlock, 0);
    EXPECT_EQ(fetched.connected, 1);
    EXPECT_GE(fetched.writeReady, 1);
    // Every refused send is followed by a writeReady of its own, and at least one more comes
    // without a refusal.
    EXPECT_GT(served.writeReady, sender->wouldBlock);
    EXPECT_EQ(fetched.disconnected, 1);
    EXPECT_EQ(served.disconnected, 1);
    EXPECT_TRUE(fetched.errors.isEmpty()) << fetched.errors.join(", ").toStdString();
    EXPECT_FALSE(client.isActive());
    // The server may drop the connection from its list only after disconnected was reported, so
    // this needs a wait of its own.
    ASSERT_TRUE(test::waitUntil([&] { return server.connections().isEmpty(); }));
    EXPECT_TRUE(record.expired());
}

TEST_F(NetTcp, AFailedConnectionGivesOnlyAnErrorAndLeavesTheClientIdle) {
    // The port was in use by this server a moment ago, so after the close a connection to it
    // should be refused.
    const quint16 closedPort = server.port();
    server.close();

    Events events;
    bool activeInHandler = true;
    TcpConnection* connection = client.open(QHostAddress::LocalHost, closedPort);
    events.watch(connection);
    // The client must already be idle when the error is reported, so that a handler could open
    // again at once. Starting from true makes a handler that never ran fail the check.
    QObject::connect(connection, &TcpConnection::errorOccurred,
                     [&] { activeInHandler = client.isActive(); });

    ASSERT_TRUE(test::waitUntil([&] { return !events.errors.isEmpty(); }));
    // Leaves time for a late or repeated signal, which the counts below would show.
    test::runEvents(50);
    EXPECT_FALSE(activeInHandler);
    EXPECT_EQ(events.connected, 0);
    EXPECT_EQ(events.disconnected, 0);
    EXPECT_EQ(events.errors.size(), 1);
    EXPECT_NE(client.open(QHostAddress::LocalHost, closedPort), nullptr);
}

TEST_F(NetTcp, TheAcceptFilterClosesRefusedPeersUnseen) {
    QList<QHostAddress> asked;
    server.setAcceptFilter([&](const QHostAddress& peer) {
        asked.append(peer);
        return false;
    });
    int accepted = 0;
    QObject::connect(&server, &TcpServer::accepted, [&] { ++accepted; });

    Events events;
    events.watch(client.open(QHostAddress::LocalHost, server.port()));
    // The system completes the connection before the server can ask its filter, so the refused
    // peer sees a normal disconnect and not a connect error.
    ASSERT_TRUE(test::waitUntil([&] { return events.disconnected == 1; }));
    EXPECT_EQ(accepted, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), QHostAddress::LocalHost);
}

TEST_F(NetTcp, ClosingEndsTheConnectionOnBothSidesOnce) {
    // Becomes null when the connection object is deleted, which shows at the end that the server
    // does not keep it.
    QPointer<TcpConnection> accepted;
    Events served;
    QObject::connect(&server, &TcpServer::accepted, [&](TcpConnection* c) {
        accepted = c;
        served.watch(c);
    });
    Events events;
    TcpConnection* connection = client.open(QHostAddress::LocalHost, server.port());
    events.watch(connection);
    // Both sides have to be ready: the client can be connected before the server has accepted.
    ASSERT_TRUE(test::waitUntil([&] { return events.connected && served.writeReady; }));

    // Bytes queued before the close still arrive; nothing is reported after it.
    connection->send("last words");
    client.close();
    EXPECT_FALSE(client.isActive());
    // Sending is refused from the moment of the close, even while earlier bytes are still on their
    // way.
    EXPECT_EQ(connection->send("more"), -1);
    ASSERT_TRUE(test::waitUntil([&] { return events.disconnected && served.disconnected; }));
    EXPECT_EQ(served.received, "last words");
    test::runEvents(50);
    EXPECT_EQ(events.disconnected, 1);
    EXPECT_EQ(served.disconnected, 1);
    EXPECT_TRUE(accepted.isNull());
}

TEST_F(NetTcp, AbortingDropsQueuedBytesAndEndsAtOnce) {
    Events served;
    QObject::connect(&server, &TcpServer::accepted, [&](TcpConnection* c) { served.watch(c); });
    Events events;
    TcpConnection* connection = client.open(QHostAddress::LocalHost, server.port());
    events.watch(connection);
    ASSERT_TRUE(test::waitUntil([&] { return events.connected && served.writeReady; }));

    // More than the peer's buffers take while it does not read: a close would
    // wait for it, an abort does not.
    const QByteArray block = pattern(1024 * 1024);
    // Ends when a block is refused. The event loop does not run meanwhile, so the peer in this
    // thread reads nothing and the queue fills up.
    while (connection->send(block) >= 0) {
    }
    client.abort();
    EXPECT_FALSE(client.isActive());
    // No events have run since the abort, so disconnected must have been reported from within the
    // call.
    EXPECT_EQ(events.disconnected, 1);
    ASSERT_TRUE(test::waitUntil([&] { return served.disconnected == 1; }));
    test::runEvents(50);
    EXPECT_EQ(events.disconnected, 1);
}

TEST_F(NetTcp, ClosingTheServerClosesItsConnections) {
    int accepted = 0;
    QObject::connect(&server, &TcpServer::accepted, [&] { ++accepted; });
    Events first;
    Events second;
    // The second connection needs a client of its own, since each holds only one.
    TcpClient other;
    first.watch(client.open(QHostAddress::LocalHost, server.port()));
    second.watch(other.open(QHostAddress::LocalHost, server.port()));
    // Waits until the server owns both connections; one not yet accepted would not be among those
    // it closes.
    ASSERT_TRUE(test::waitUntil([&] { return accepted == 2; }));

    server.close();
    EXPECT_FALSE(server.isListening());
    ASSERT_TRUE(test::waitUntil([&] { return first.disconnected && second.disconnected; }));
}

} // namespace
} // namespace kelmo
