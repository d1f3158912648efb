#include "platform/net/adapter_details.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTimeZone>
#include <QtEndian>

namespace kelmo {
namespace {

QStringList linesOf(const std::filesystem::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Lease and route files are small; anything beyond this is not one.
    constexpr qint64 kLimit = 1 << 20;
    return QString::fromLatin1(in.read(kLimit)).split('\n');
}

// The routing table: the row of the adapter whose destination is 0.0.0.0,
// its gateway as the kernel prints the address's bytes in network order.
QString defaultGateway(const QString& adapter, const std::filesystem::path& root) {
    for (const QString& line : linesOf(root / "proc/net/route")) {
        const QStringList fields = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (fields.size() < 3 || fields[0] != adapter || fields[1] != "00000000")
            continue;
        bool ok = false;
        const quint32 raw = fields[2].toUInt(&ok, 16);
        if (ok && raw != 0)
            return QHostAddress(qFromBigEndian(raw)).toString();
    }
    return {};
}

bool proxyArp(const QString& adapter, const std::filesystem::path& root) {
    const QStringList lines =
        linesOf(root / "proc/sys/net/ipv4/conf" / adapter.toStdString() / "proxy_arp");
    return !lines.isEmpty() && lines.front().trimmed() == "1";
}

QStringList nameServers(const std::filesystem::path& root) {
    QStringList servers;
    for (const QString& line : linesOf(root / "etc/resolv.conf")) {
        const QStringList fields = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        if (fields.size() >= 2 && fields[0] == "nameserver")
            servers << fields[1];
    }
    return servers;
}

// A client's lease file has no "starts": the lease was obtained its lease
// time before it expires. The times are written in UTC.
QString obtainedBefore(const QString& expires, const QString& leaseSeconds) {
    constexpr const char* kFormat = "yyyy/MM/dd HH:mm:ss";
    bool ok = false;
    const qint64 seconds = leaseSeconds.toLongLong(&ok);
    QDateTime end = QDateTime::fromString(expires.section(' ', 1), kFormat);
    if (!ok || seconds <= 0 || !end.isValid())
        return {};
    end.setTimeZone(QTimeZone::utc());
    return end.addSecs(-seconds).toString(kFormat);
}

// The ISC lease files: the last lease block of the adapter counts; its
// "starts" is when it was obtained, its "expire" (or "ends") when it runs out.
void readLease(const QString& adapter, const std::filesystem::path& root, AdapterDetails& details) {
    const std::filesystem::path folder = root / "var/lib/dhcp";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".leases")
            continue;
        bool ofAdapter = false;
        AdapterDetails lease;
        QString expires;
        QString leaseSeconds;
        for (QString line : linesOf(entry.path())) {
            line = line.trimmed();
            if (line.endsWith(';'))
                line.chop(1);
            if (line.startsWith("lease {")) {
                ofAdapter = false;
                lease = {};
                expires.clear();
                leaseSeconds.clear();
            } else if (line == "interface \"" + adapter + "\"") {
                ofAdapter = true;
            } else if (line.startsWith("option dhcp-server-identifier ")) {
                lease.dhcpServer = line.section(' ', 2);
            } else if (line.startsWith("starts ")) {
                lease.leaseObtained = line.section(' ', 2);
            } else if (line.startsWith("expire ") || line.startsWith("ends ")) {
                expires = line.section(' ', 1);
                lease.leaseExpires = line.section(' ', 2);
            } else if (line.startsWith("option dhcp-lease-time ")) {
                leaseSeconds = line.section(' ', 2);
            } else if (line == "}" && ofAdapter) {
                if (lease.leaseObtained.isEmpty())
                    lease.leaseObtained = obtainedBefore(expires, leaseSeconds);
                details.dhcpEnabled = true;
                details.dhcpServer = lease.dhcpServer;
                details.leaseObtained = lease.leaseObtained;
                details.leaseExpires = lease.leaseExpires;
            }
        }
    }
}

} // namespace

AdapterDetails adapterDetails(const NetworkAdapter& adapter, const std::filesystem::path& root) {
    AdapterDetails details;
    details.gateway = defaultGateway(adapter.name, root);
    details.arpProxy = proxyArp(adapter.name, root);
    details.nameServers = nameServers(root);
    readLease(adapter.name, root, details);
    return details;
}

} // namespace kelmo
