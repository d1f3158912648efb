#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

namespace kelmo {

// One network adapter as the programs offer it for choice: up, not loopback,
// with at least one IPv4 address.
struct NetworkAdapter {
    int index = 0; // the operating system's interface index
    QString name;  // e.g. "eth0"
    QString description;
    QString hardwareAddress;
    QString type;         // e.g. "Ethernet", "Wifi"
    QHostAddress address; // the first IPv4 address
    QHostAddress netmask;
    QHostAddress broadcast;
    QList<QHostAddress> otherAddresses; // further IPv4 addresses
};

// The adapters in interface-index order. The stored adapter choice is a
// 1-based position in this list, so the order must not depend on the moment
// of the query; a newly plugged adapter gets a higher index and goes last.
QList<NetworkAdapter> networkAdapters();

// The adapter that owns the given IPv4 address, or one with index 0.
NetworkAdapter adapterWithAddress(const QHostAddress& address);

// The computer's host name; empty when it cannot be read.
QString localHostName();

} // namespace kelmo
