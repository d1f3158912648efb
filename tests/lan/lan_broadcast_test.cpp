/*
 * Sends presence datagrams between hosts of a virtual LAN and checks who hears them and from which
 * address. Endpoints are opened from inside a host and then used by the test's own thread, with a
 * listener on an endpoint collecting what arrives. Sending and receiving are asynchronous, so the
 * tests attach their listeners first, send, and then run events until the expected number has come
 * in. Where a surplus datagram would be the error, they run events a little longer before
 * comparing. The last test replaces one side by a separate peer program, which is followed through
 * its standard output.
 */
#include "tests/support/datagram_listener.h"
#include "tests/support/wait_until.h"
#include "platform/net/network_info.h"
#include "platform/net/udp_endpoint.h"
#include "tests/lan/support/virtual_lan.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kelmo {
namespace {

using lan::VirtualLan;
using test::DatagramListener;

class LanBroadcast : public testing::Test {
protected:
    // A skip in SetUp() also keeps the test body from running, so no test tries to build a LAN on
    // a machine that cannot provide one.
    void SetUp() override {
        const QString why = lan::unavailableReason();
        if (!why.isEmpty()) {
            GTEST_SKIP() << why.toStdString();
        }
    }

    // The presence endpoint of a program on the host, on its adapter of the
    // segment.
    static std::unique_ptr<UdpEndpoint> endpointOn(const VirtualLan& net, int host, int segment) {
        // The guard lasts until the function returns, so the endpoint is created, bound and opened
        // from the host's side. The callers use it later without being inside the host.
        VirtualLan::Inside inside(net, host);
        auto endpoint = std::make_unique<UdpEndpoint>();
        endpoint->setLocalHost(net.address(host, segment));
        // Throws because the ASSERT macros need a function returning void. The test framework
        // reports the exception as a failure of the running test.
        if (!endpoint->open()) {
            throw std::runtime_error(endpoint->errorString().toStdString());
        }
        return endpoint;
    }
};

TEST_F(LanBroadcast, TwoHostsHearEachOtherAndThemselves) {
    VirtualLan net(2);
    auto alpha = endpointOn(net, 0, 0);
    auto bravo = endpointOn(net, 1, 0);
    DatagramListener heardByAlpha(*alpha);
    DatagramListener heardByBravo(*bravo);

    ASSERT_TRUE(alpha->send("Alpha")) << alpha->errorString().toStdString();
    ASSERT_TRUE(bravo->send("Bravo")) << bravo->errorString().toStdString();

    // Two datagrams each: a broadcast also comes back to its own sender, so alpha hears "Alpha" as
    // well as "Bravo".
    ASSERT_TRUE(test::waitUntil(
        [&] { return heardByAlpha.received.size() == 2 && heardByBravo.received.size() == 2; }));
    for (const DatagramListener* heard : {&heardByAlpha, &heardByBravo}) {
        ASSERT_TRUE(heard->find("Alpha"));
        ASSERT_TRUE(heard->find("Bravo"));
        EXPECT_EQ(heard->find("Alpha")->sender, net.address(0));
        EXPECT_EQ(heard->find("Bravo")->sender, net.address(1));
        EXPECT_EQ(heard->find("Bravo")->senderPort, UdpEndpoint::defaultPort);
    }
}

// Host 0 sits on two networks: with host 1 on segment 0 and with host 2 on
// segment 1. Each of its endpoints hears and reaches only its own network.
TEST_F(LanBroadcast, EachAdapterHearsAndReachesOnlyItsOwnNetwork) {
    // Built without hosts here, since the layout is not one shared segment. Segments and hosts are
    // added first, because join() refers to them by number; the loop creates hosts 0, 1 and 2.
    VirtualLan net;
    const int office = net.addSegment();
    const int lab = net.addSegment();
    for (int host = 0; host < 3; ++host) {
        net.addHost();
    }
    net.join(0, office);
    net.join(0, lab);
    net.join(1, office);
    net.join(2, lab);
    {
        // The block ends the stay inside host 0 before endpointOn() enters hosts of its own. The
        // adapters are expected in the order of joining, office before lab.
        VirtualLan::Inside inside(net, 0);
        const QList<NetworkAdapter> adapters = networkAdapters();
        ASSERT_EQ(adapters.size(), 2);
        EXPECT_EQ(adapters[0].name, VirtualLan::adapterName(office));
        EXPECT_EQ(adapters[1].address, net.address(0, lab));
        EXPECT_EQ(localHostName(), VirtualLan::hostName(0));
    }

    auto officeSide = endpointOn(net, 0, office);
    auto labSide = endpointOn(net, 0, lab);
    auto officePeer = endpointOn(net, 1, office);
    auto labPeer = endpointOn(net, 2, lab);
    DatagramListener heardOnOffice(*officeSide);
    DatagramListener heardOnLab(*labSide);
    DatagramListener heardByOfficePeer(*officePeer);
    DatagramListener heardByLabPeer(*labPeer);

    // The peers send before host 0 does, and the lists below expect that order on both networks.
    ASSERT_TRUE(officePeer->send("Office"));
    ASSERT_TRUE(labPeer->send("Lab"));
    ASSERT_TRUE(officeSide->send("Host0 office"));
    ASSERT_TRUE(labSide->send("Host0 lab"));

    ASSERT_TRUE(test::waitUntil([&] {
        return heardOnOffice.received.size() >= 2 && heardOnLab.received.size() >= 2 &&
               heardByOfficePeer.received.size() >= 2 && heardByLabPeer.received.size() >= 2;
    }));
    // The wait above ends at two datagrams each. This extra time lets one that strayed over from
    // the other network arrive, and the exact lists would then show it as a third entry.
    test::runEvents(200);
    using List = QList<QByteArray>;
    EXPECT_EQ(heardOnOffice.datagrams(), (List{"Office", "Host0 office"}));
    EXPECT_EQ(heardOnLab.datagrams(), (List{"Lab", "Host0 lab"}));
    EXPECT_EQ(heardByOfficePeer.datagrams(), (List{"Office", "Host0 office"}));
    EXPECT_EQ(heardByLabPeer.datagrams(), (List{"Lab", "Host0 lab"}));
}

TEST_F(LanBroadcast, ThePeerProgramAnnouncesOnScheduleAndReportsWhatItHears) {
    VirtualLan net(2);
    // The endpoint and its listener are ready before the peer starts, so its first announcement
    // cannot be missed.
    auto endpoint = endpointOn(net, 0, 0);
    DatagramListener heard(*endpoint);
    QProcess* peer = net.start(
        1, KELMO_LAN_PEER_BIN,
        {"--send", "Manager", "--send", "O!M", "--every", "100", "--rounds", "3", "--listen"});
    // Waits for a complete line, since readLine() could otherwise return just part of "ready".
    ASSERT_TRUE(test::waitUntil([&] { return peer->canReadLine(); }));
    ASSERT_EQ(peer->readLine(), "ready\n");

    ASSERT_TRUE(test::waitUntil([&] { return heard.received.size() == 6; }));
    // Three rounds of two texts make six datagrams. Running events beyond the sixth and counting
    // again shows that the peer stops after its three rounds.
    test::runEvents(300);
    ASSERT_EQ(heard.received.size(), 6u);
    for (size_t i = 0; i < heard.received.size(); ++i) {
        // A round sends the texts in the order of the command line, so indexes 0, 2 and 4 hold
        // "Manager" and 1, 3 and 5 hold "O!M".
        EXPECT_EQ(heard.received[i].datagram, i % 2 == 0 ? "Manager" : "O!M");
        EXPECT_EQ(heard.received[i].sender, net.address(1));
    }

    ASSERT_TRUE(endpoint->send("Reception desk"));
    // The peer reports a heard text percent-encoded, so the space in "Reception desk" comes back
    // as %20 and the report stays one line of words parted by spaces.
    const QByteArray expected =
        "heard " + net.address(0).toString().toLatin1() + " Reception%20desk\n";
    QByteArray lines;
    EXPECT_TRUE(test::waitUntil([&] {
        // Output may arrive in pieces that split a line, and other reports may surround the
        // expected one. The pieces are therefore collected and the whole text is searched.
        lines += peer->readAll();
        return lines.contains(expected);
    })) << lines.toStdString();
}

} // namespace
} // namespace kelmo
