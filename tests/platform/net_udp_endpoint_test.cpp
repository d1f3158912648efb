#include "tests/support/datagram_listener.h"
#include "tests/support/private_network.h"
#include "tests/support/wait_until.h"
#include "platform/net/udp_endpoint.h"

#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <optional>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using test::DatagramListener;
using test::Received;

// Tests of one run share the namespace and run side by side: each one uses
// ports of its own, since a datagram sent to one address goes to only one of
// the sockets that share its port.
class NetUdpEndpoint : public testing::Test {
protected:
    void SetUp() override {
        const auto adapter = test::privateTestAdapter();
        if (!adapter) {
            GTEST_SKIP() << test::privateNetworkNeeded;
        }
        address = adapter->address;
    }

    static void configure(UdpEndpoint& endpoint, const QHostAddress& localHost, quint16 port) {
        endpoint.setLocalHost(localHost);
        endpoint.setLocalPort(port);
        endpoint.setRemotePort(port);
    }

    QHostAddress address;
};

TEST_F(NetUdpEndpoint, HearsItsOwnBroadcastAndSoDoesEveryOtherListener) {
    const quint16 port = 28769;
    UdpEndpoint first;
    UdpEndpoint second;
    configure(first, address, port);
    configure(second, address, port);
    ASSERT_TRUE(first.open()) << first.errorString().toStdString();
    ASSERT_TRUE(second.open()) << second.errorString().toStdString();
    DatagramListener heardByFirst(first);
    DatagramListener heardBySecond(second);

    const QByteArray name = "R\xE9"
                            "ception"; // 8-bit text goes as it is
    ASSERT_TRUE(first.send(name));

    ASSERT_TRUE(
        test::waitUntil([&] { return heardByFirst.find(name) && heardBySecond.find(name); }));
    const Received* own = heardByFirst.find(name);
    EXPECT_EQ(own->sender, address);
    EXPECT_EQ(own->senderPort, port);
}

// Loopback stands for the other adapter: a datagram through it reaches an
// endpoint that listens on every adapter, and one that chose kelmo0 drops it.
TEST_F(NetUdpEndpoint, DropsDatagramsThatArriveThroughAnotherAdapter) {
    const quint16 chosenPort = 28770;
    const quint16 unfilteredPort = 28771;
    UdpEndpoint chosen;
    UdpEndpoint unfiltered;
    configure(chosen, address, chosenPort);
    configure(unfiltered, QHostAddress(), unfilteredPort);
    ASSERT_TRUE(chosen.open());
    ASSERT_TRUE(unfiltered.open());
    DatagramListener heardByChosen(chosen);
    DatagramListener heardByAll(unfiltered);

    QUdpSocket other;
    ASSERT_EQ(other.writeDatagram("stray", QHostAddress::LocalHost, chosenPort), 5);
    ASSERT_EQ(other.writeDatagram("stray", QHostAddress::LocalHost, unfilteredPort), 5);
    ASSERT_TRUE(chosen.send("Accounts"));

    ASSERT_TRUE(test::waitUntil(
        [&] { return heardByAll.find("stray") && heardByChosen.find("Accounts"); }));
    test::runEvents(100);
    EXPECT_EQ(heardByChosen.datagrams(), QList<QByteArray>{"Accounts"});
}

TEST_F(NetUdpEndpoint, RefusesAnAddressOfNoAdapterAndSendsNothingWhenClosed) {
    const quint16 port = 28772;
    UdpEndpoint endpoint;
    configure(endpoint, QHostAddress("10.213.0.77"), port);
    EXPECT_FALSE(endpoint.open());
    EXPECT_FALSE(endpoint.isOpen());
    EXPECT_FALSE(endpoint.errorString().isEmpty());
    EXPECT_FALSE(endpoint.send("n!o"));

    configure(endpoint, address, port);
    ASSERT_TRUE(endpoint.open());
    endpoint.close();
    EXPECT_FALSE(endpoint.send("n!o"));
}

TEST_F(NetUdpEndpoint, AHandlerMayCloseTheEndpoint) {
    UdpEndpoint endpoint;
    configure(endpoint, address, 28773);
    ASSERT_TRUE(endpoint.open());
    int calls = 0;
    QObject::connect(&endpoint, &UdpEndpoint::dataIn, [&] {
        ++calls;
        endpoint.close();
    });
    ASSERT_TRUE(endpoint.send("one"));
    ASSERT_TRUE(endpoint.send("two"));
    ASSERT_TRUE(test::waitUntil([&] { return calls > 0; }));
    test::runEvents(100);
    EXPECT_EQ(calls, 1);
}

// A flood is read in batches: a timer started while the first batch is read
// gets its turn before the rest of the datagrams.
TEST_F(NetUdpEndpoint, AFloodIsReadInBatchesWithTheEventLoopBetweenThem) {
    const quint16 port = 28772;
    UdpEndpoint endpoint;
    configure(endpoint, QHostAddress(), port);
    ASSERT_TRUE(endpoint.open()) << endpoint.errorString().toStdString();
    int received = 0;
    std::optional<int> receivedWhenTimerRan;
    QObject::connect(&endpoint, &UdpEndpoint::dataIn, [&] {
        if (received++ == 0)
            QTimer::singleShot(0, [&] { receivedWhenTimerRan = received; });
    });

    constexpr int kFlood = 150;
    QUdpSocket flood;
    for (int index = 0; index < kFlood; ++index)
        ASSERT_GT(flood.writeDatagram(QByteArray::number(index), QHostAddress::LocalHost, port), 0);
    QThread::msleep(50); // all of them wait in the socket

    ASSERT_TRUE(test::waitUntil([&] { return received == kFlood; }));
    ASSERT_TRUE(receivedWhenTimerRan.has_value());
    EXPECT_LE(*receivedWhenTimerRan, UdpEndpoint::kMaxBatch);
}

// A burst larger than a batch leaves datagrams queued after the first turn;
// once they are read the endpoint must still hear the next datagram. Bursts
// beyond the socket's receive queue lose datagrams in the kernel, never the
// endpoint's hearing.
TEST_F(NetUdpEndpoint, TheDatagramAfterABurstIsHeardWhateverTheBurstsSize) {
    const quint16 port = 28774;
    const struct {
        int burst;
        bool allArrive; // the burst fits the socket's receive queue
    } cases[] = {
        {50, true}, {UdpEndpoint::kMaxBatch + 1, true}, {100, true}, {2000, false}, {20000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.burst);
        UdpEndpoint endpoint;
        configure(endpoint, QHostAddress(), port);
        ASSERT_TRUE(endpoint.open()) << endpoint.errorString().toStdString();
        DatagramListener heard(endpoint);
        QUdpSocket flood;
        for (int index = 0; index < c.burst; ++index)
            flood.writeDatagram(QByteArray::number(index), QHostAddress::LocalHost, port);
        // The burst is read in the turns of the event loop that follow.
        ASSERT_TRUE(test::waitUntil([&] { return !heard.received.empty(); }));
        test::runEvents(200);
        if (c.allArrive) {
            EXPECT_EQ(int(heard.received.size()), c.burst);
        }

        ASSERT_EQ(flood.writeDatagram("after the burst", QHostAddress::LocalHost, port), 15);
        EXPECT_TRUE(
            test::waitUntil([&] { return heard.find("after the burst") != nullptr; }, 2000));
    }
}

} // namespace
} // namespace kelmo
