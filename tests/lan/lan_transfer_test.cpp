/*
 * Checks one file transfer byte by byte from both ends. The fixture supplies a temporary folder
 * for the served file, and the test starts the peer program on host 1, then connects to it from
 * host 0. Handlers on the connection send the request, gather the answer and note the disconnect,
 * so the checks wait until the event loop has delivered all three. The peer's printed lines then
 * show what it received.
 */
#include "tests/support/wait_until.h"
#include "platform/net/tcp_client.h"
#include "platform/net/tcp_connection.h"
#include "tests/lan/support/virtual_lan.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using lan::VirtualLan;

QByteArray int32(qint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

class LanTransfer : public testing::Test {
protected:
    void SetUp() override {
        const QString why = lan::unavailableReason();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
        ASSERT_TRUE(folder.isValid());
    }

    QString writeFile(const QByteArray& content) {
        QFile file(folder.filePath("kelmoschLAN"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir folder;
};

// A client on one host fetches a file that the peer program serves on another,
// over the bridge.
TEST_F(LanTransfer, ThePeerServesAFileWithItsHeader) {
    QByteArray content(100000, Qt::Uninitialized);
    // 253 does not divide the usual block sizes, so a lost or repeated block shifts the pattern
    // and shows in the comparison: 7168 bytes leave a remainder of 84.
    for (int i = 0; i < content.size(); ++i) {
        content[i] = char(i % 253);
    }
    VirtualLan net(2);
    QProcess* peer =
        net.start(1, KELMO_LAN_PEER_BIN, {"--serve", "8764", "--file", writeFile(content)});
    // The peer prints "ready" only after its server listens, so the connection below cannot come
    // too early.
    ASSERT_TRUE(test::waitUntil([&] { return peer->canReadLine(); }));
    ASSERT_EQ(peer->readLine(), "ready\n");

    // The byte 12 counts the 11 letters of the name and its closing zero, which makes 16 + 1 + 12
    // = 29 bytes.
    const QByteArray request =
        int32(1) + int32(-1) + int32(0) + int32(0) + char(12) + "kelmoschLAN" + char(0);
    QByteArray received;
    bool ended = false;
    TcpClient client;
    TcpConnection* connection = nullptr;
    {
        VirtualLan::Inside inside(net, 0);
        connection = client.open(net.address(1), 8764);
    }
    ASSERT_NE(connection, nullptr);
    QObject::connect(connection, &TcpConnection::writeReady,
                     [&](TcpConnection* c) { c->send(request); });
    QObject::connect(connection, &TcpConnection::readReady, [&](TcpConnection* c) {
        received += c->receiveAll();
        // The peer leaves the connection open after its answer, so the client must end it once all
        // 100029 bytes are in.
        if (received.size() == 29 + content.size()) {
            c->close();
        }
    });
    QObject::connect(connection, &TcpConnection::disconnected, [&] { ended = true; });

    ASSERT_TRUE(test::waitUntil([&] { return ended; }));
    const QByteArray header = int32(2) + int32(-1) + int32(content.size()) + int32(0) + char(12) +
                              "kelmoschLAN" + char(0);
    EXPECT_EQ(received.left(29).toHex(), header.toHex());
    EXPECT_TRUE(received.mid(29) == content);

    QByteArray lines;
    // Output may come in pieces, so it is gathered. "served" is printed after the request line,
    // which is therefore present too.
    EXPECT_TRUE(test::waitUntil([&] {
        lines += peer->readAll();
        return lines.contains("served");
    }));
    EXPECT_TRUE(lines.contains("request " + request.toHex() + "\n")) << lines.toStdString();
}

} // namespace
} // namespace kelmo
