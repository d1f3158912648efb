/*
 * Lists the machine's IPv4 adapters from Qt's interface data and finds one by address. Interfaces
 * that are down or loopback are dropped first, the rest are converted, and those left without an
 * IPv4 address are dropped before sorting. Nothing is cached here: each call, a lookup by address
 * included, builds the list again.
 */
#include "platform/net/network_info.h"

#include <QHostInfo>
#include <QMetaEnum>
#include <QNetworkInterface>
#include <algorithm>

namespace kelmo {
namespace {

QString typeName(QNetworkInterface::InterfaceType type) {
    // valueToKey gives null for a value without a name; the type is then empty.
    const char* key = QMetaEnum::fromType<QNetworkInterface::InterfaceType>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString();
}

bool isOffered(const QNetworkInterface& interface) {
    const auto flags = interface.flags();
    return flags.testFlag(QNetworkInterface::IsUp) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack);
}

NetworkAdapter adapterFrom(const QNetworkInterface& interface) {
    NetworkAdapter adapter;
    adapter.index = interface.index();
    adapter.name = interface.name();
    adapter.description = interface.humanReadableName();
    adapter.hardwareAddress = interface.hardwareAddress();
    adapter.type = typeName(interface.type());
    for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
        if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) {
            continue;
        }
        // The first IPv4 entry supplies address, netmask and broadcast together; later ones keep
        // only their address.
        if (adapter.address.isNull()) {
            adapter.address = entry.ip();
            adapter.netmask = entry.netmask();
            adapter.broadcast = entry.broadcast();
        } else {
            adapter.otherAddresses.append(entry.ip());
        }
    }
    return adapter;
}

} // namespace

QList<NetworkAdapter> networkAdapters() {
    QList<NetworkAdapter> adapters;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!isOffered(interface)) {
            continue;
        }
        NetworkAdapter adapter = adapterFrom(interface);
        // An adapter with only IPv6 addresses arrives here with a null address.
        if (!adapter.address.isNull()) {
            adapters.append(adapter);
        }
    }
    std::sort(adapters.begin(), adapters.end(),
              [](const NetworkAdapter& a, const NetworkAdapter& b) { return a.index < b.index; });
    return adapters;
}

NetworkAdapter adapterWithAddress(const QHostAddress& address) {
    for (const NetworkAdapter& adapter : networkAdapters()) {
        // Further addresses count too, so the adapter returned may have a different main address.
        if (adapter.address.isEqual(address) || adapter.otherAddresses.contains(address)) {
            return adapter;
        }
    }
    return {};
}

QString localHostName() {
    return QHostInfo::localHostName();
}

} // namespace kelmo
