/*
 * Checks the adapter list against the machine the tests run on. The general rules must hold for
 * whatever adapters exist, while exact addresses are compared only on the prepared test adapter,
 * and that test is skipped without it.
 */
#include "tests/support/private_network.h"
#include "platform/net/network_info.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

TEST(NetNetworkInfo, ListsUpAdaptersWithIPv4InIndexOrder) {
    const QList<NetworkAdapter> adapters = networkAdapters();
    for (qsizetype i = 0; i < adapters.size(); ++i) {
        const NetworkAdapter& adapter = adapters[i];
        EXPECT_NE(adapter.name, "lo");
        EXPECT_EQ(adapter.address.protocol(), QAbstractSocket::IPv4Protocol)
            << adapter.name.toStdString();
        EXPECT_FALSE(adapter.address.isLoopback());
        if (i > 0) {
            // Strictly rising, so no adapter may appear twice.
            EXPECT_LT(adapters[i - 1].index, adapter.index);
        }
    }
}

TEST(NetNetworkInfo, ReportsTheTestAdapterWithItsAddresses) {
    const auto adapter = test::privateTestAdapter();
    if (!adapter) {
        GTEST_SKIP() << test::privateNetworkNeeded;
    }
    EXPECT_EQ(adapter->address, QHostAddress("10.213.0.1"));
    EXPECT_EQ(adapter->netmask, QHostAddress("255.255.255.0"));
    EXPECT_EQ(adapter->broadcast, QHostAddress("10.213.0.255"));
    EXPECT_GT(adapter->index, 0);

    EXPECT_EQ(adapterWithAddress(QHostAddress("10.213.0.1")).name, "kelmo0");
    EXPECT_EQ(adapterWithAddress(QHostAddress("127.0.0.1")).index, 0);
    EXPECT_EQ(adapterWithAddress(QHostAddress("10.213.0.2")).index, 0);
}

TEST(NetNetworkInfo, HostNameIsKnown) {
    EXPECT_FALSE(localHostName().isEmpty());
}

} // namespace
} // namespace kelmo
