#pragma once
// What the Traffic Management window shows of an adapter beyond its list
// entry, read from the system's files under a root folder ("/" on a running
// system; tests give a small tree): the default gateway from the routing
// table, proxy ARP from the interface's setting, the name servers from the
// resolver configuration, and the DHCP server and lease times from the DHCP
// client's lease files. The system has no WINS: none is reported.
#include "platform/net/network_info.h"

#include <QString>
#include <QStringList>
#include <filesystem>

namespace kelmo {

struct AdapterDetails {
    QString gateway;
    bool arpProxy = false;
    QStringList nameServers;
    bool dhcpEnabled = false; // a lease of the adapter was found
    QString dhcpServer;
    QString leaseObtained;
    QString leaseExpires;
};

AdapterDetails adapterDetails(const NetworkAdapter& adapter,
                              const std::filesystem::path& root = "/");

} // namespace kelmo
