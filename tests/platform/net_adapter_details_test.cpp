// The adapter details read from a small tree that stands for the system's
// files: routing table, interface settings, resolver and lease files.
#include "platform/net/adapter_details.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace kelmo;

namespace {

// The folders are made first because a stream does not create them. The temporary stream closes at
// the end of the statement, so the text is on disk before anything reads it.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Only the name is set, so the tests find an adapter's details through its name alone.
NetworkAdapter named(const char* name) {
    NetworkAdapter adapter;
    adapter.name = name;
    return adapter;
}

TEST(AdapterDetails, ReadsGatewayProxyArpNameServersAndTheAdaptersLastLease) {
    QTemporaryDir folder;
    const std::filesystem::path root = folder.path().toStdString();
    // Addresses in the routing table are hex with the lowest byte first: 0100020A reads backwards
    // as 0A 02 00 01, which is 10.2.0.1. The row with destination 00000000 is the default route
    // and supplies the gateway.
    write(root / "proc/net/route",
          "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
          "eth1\t0002000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
          "eth1\t00000000\t0100020A\t0003\t0\t0\t0\t00000000\n");
    write(root / "proc/sys/net/ipv4/conf/eth1/proxy_arp", "1\n");
    write(root / "proc/sys/net/ipv4/conf/eth2/proxy_arp", "0\n");
    write(root / "etc/resolv.conf", "# generated\nnameserver 10.2.0.53\nsearch office\n"
                                    "nameserver 10.2.0.54\n");
    write(root / "var/lib/dhcp/dhclient.leases",
          "lease {\n  interface \"eth1\";\n  option dhcp-server-identifier 10.2.0.9;\n"
          "  expire 4 2026/12/17 10:00:00;\n}\n"
          "lease {\n  interface \"eth1\";\n  option dhcp-server-identifier 10.2.0.2;\n"
          "  starts 5 2026/12/18 08:00:00;\n  expire 5 2026/12/18 20:00:00;\n}\n"
          "lease {\n  interface \"eth2\";\n  option dhcp-server-identifier 10.3.0.2;\n}\n");
    // A client's file tells the lease time instead of when it began.
    write(root / "var/lib/dhcp/dhclient-eth4.leases",
          "lease {\n  interface \"eth4\";\n  option dhcp-lease-time 43200;\n"
          "  renew 5 2026/12/18 02:00:00;\n  expire 5 2026/12/18 08:30:00;\n}\n");

    const AdapterDetails eth1 = adapterDetails(named("eth1"), root);
    EXPECT_EQ(eth1.gateway, "10.2.0.1");
    EXPECT_TRUE(eth1.arpProxy);
    EXPECT_EQ(eth1.nameServers, (QStringList{"10.2.0.53", "10.2.0.54"}));
    EXPECT_TRUE(eth1.dhcpEnabled);
    EXPECT_EQ(eth1.dhcpServer, "10.2.0.2");
    EXPECT_EQ(eth1.leaseObtained, "2026/12/18 08:00:00");
    EXPECT_EQ(eth1.leaseExpires, "2026/12/18 20:00:00");

    const AdapterDetails eth4 = adapterDetails(named("eth4"), root);
    // The start is worked out from the end: 43200 seconds are 12 hours, and 08:30 less 12 hours is
    // 20:30 on the day before. The renew time plays no part.
    EXPECT_EQ(eth4.leaseObtained, "2026/12/17 20:30:00");
    EXPECT_EQ(eth4.leaseExpires, "2026/12/18 08:30:00");

    // No file mentions eth3, which gives empty values and no DHCP.
    const AdapterDetails eth3 = adapterDetails(named("eth3"), root);
    EXPECT_EQ(eth3.gateway, "");
    EXPECT_FALSE(eth3.arpProxy);
    EXPECT_FALSE(eth3.dhcpEnabled);
    EXPECT_EQ(eth3.dhcpServer, "");

    // A root without any of the files is no error either; the values just stay empty.
    const AdapterDetails empty = adapterDetails(named("eth1"), root / "nothing");
    EXPECT_EQ(empty.gateway, "");
    EXPECT_TRUE(empty.nameServers.isEmpty());
}

} // namespace
