#include "../support/datagram_listener.h"
#include "../support/private_network.h"
#include "../support/wait_until.h"
#include "net/udp_endpoint.h"

#include <QUdpSocket>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelmo {
namespace {

using test::DatagramListener;
using test::Received;

// Tests of one run share the namespace and run side by side, so each one
// looks only for its own unique texts.
QByteArray unique(const char* text) {
    return QByteArray(text) + "-" + QByteArray::number(getpid());
}

class NetUdpEndpoint : public testing::Test {
protected:
    void SetUp() override {
        const auto adapter = test::privateTestAdapter();
        if (!adapter) {
            GTEST_SKIP() << test::privateNetworkNeeded;
        }
        address = adapter->address;
    }

    void configure(UdpEndpoint& endpoint, const QHostAddress& localHost) {
        endpoint.setLocalHost(localHost);
        endpoint.setLocalPort(port);
        endpoint.setRemotePort(port);
    }

    QHostAddress address;
    quint16 port = 28769;
};

TEST_F(NetUdpEndpoint, HearsItsOwnBroadcastAndSoDoesEveryOtherListener) {
    UdpEndpoint first;
    UdpEndpoint second;
    configure(first, address);
    configure(second, address);
    ASSERT_TRUE(first.open()) << first.errorString().toStdString();
    ASSERT_TRUE(second.open()) << second.errorString().toStdString();
    DatagramListener heardByFirst(first);
    DatagramListener heardBySecond(second);

    const QByteArray name = unique("Reception");
    ASSERT_TRUE(first.send(name)) << first.errorString().toStdString();

    ASSERT_TRUE(
        test::waitUntil([&] { return heardByFirst.find(name) && heardBySecond.find(name); }));
    const Received* own = heardByFirst.find(name);
    EXPECT_EQ(own->sender, address);
    EXPECT_EQ(own->senderPort, port);
}

TEST_F(NetUdpEndpoint, DropsDatagramsThatArriveThroughAnotherAdapter) {
    UdpEndpoint chosen;
    UdpEndpoint unfiltered;
    configure(chosen, address);
    configure(unfiltered, QHostAddress());
    ASSERT_TRUE(chosen.open());
    ASSERT_TRUE(unfiltered.open());
    DatagramListener heardByChosen(chosen);
    DatagramListener heardByAll(unfiltered);

    // Through loopback, not through kelmo0.
    const QByteArray stray = unique("stray");
    QUdpSocket other;
    ASSERT_EQ(other.writeDatagram(stray, QHostAddress::LocalHost, port), stray.size());
    const QByteArray name = unique("Accounts");
    ASSERT_TRUE(chosen.send(name));

    ASSERT_TRUE(
        test::waitUntil([&] { return heardByAll.find(stray) && heardByChosen.find(name); }));
    test::runEvents(100);
    EXPECT_EQ(heardByChosen.find(stray), nullptr);
}

TEST_F(NetUdpEndpoint, RefusesAnAddressOfNoAdapterAndSendsNothingWhenClosed) {
    UdpEndpoint endpoint;
    configure(endpoint, QHostAddress("10.213.0.77"));
    EXPECT_FALSE(endpoint.open());
    EXPECT_FALSE(endpoint.isOpen());
    EXPECT_FALSE(endpoint.errorString().isEmpty());
    EXPECT_FALSE(endpoint.send("n!o"));

    configure(endpoint, address);
    ASSERT_TRUE(endpoint.open());
    endpoint.close();
    EXPECT_FALSE(endpoint.send("n!o"));
}

TEST_F(NetUdpEndpoint, AHandlerMayCloseTheEndpoint) {
    UdpEndpoint endpoint;
    configure(endpoint, address);
    ASSERT_TRUE(endpoint.open());
    int calls = 0;
    QObject::connect(&endpoint, &UdpEndpoint::dataIn, [&] {
        ++calls;
        endpoint.close();
    });
    ASSERT_TRUE(endpoint.send(unique("one")));
    ASSERT_TRUE(endpoint.send(unique("two")));
    ASSERT_TRUE(test::waitUntil([&] { return calls > 0; }));
    test::runEvents(100);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace kelmo
