#include "presence/peer_list.h"

namespace kelmo {

PeerList::PeerList(const QString& name, QList<QIcon> images, std::function<int(int row)> imageIndex,
                   QWidget* parent)
    : TreeList(name, parent) {
    addImageColumn("clnImage", std::move(images), std::move(imageIndex));
    addColumn("clnHostName", "Name");
    addColumn("clnIPAddress", "Address", false);
    addColumn("clnSchetchik", "Age", false);
    addColumn("clnWhoIS", "Manager", false);
}

std::optional<int> PeerList::age(int row) const {
    bool ok = false;
    const int ticks = cell(row, "clnSchetchik").toInt(&ok);
    return ok ? std::optional<int>(ticks) : std::nullopt;
}

int PeerList::append(const QString& hostName, const QString& ipAddress) {
    const int row = appendRow();
    setCell(row, "clnIPAddress", ipAddress);
    setCell(row, "clnHostName", hostName);
    return row;
}

int PeerList::removeAddress(const QString& ipAddress) {
    int removed = 0;
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (this->ipAddress(row) == ipAddress) {
            removeRow(row);
            ++removed;
        }
    }
    return removed;
}

int PeerList::lastRowOf(const QString& ipAddress) const {
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (this->ipAddress(row) == ipAddress)
            return row;
    }
    return -1;
}

QString PeerList::managerAddress() const {
    for (int row = 0; row < rowCount(); ++row) {
        if (isManager(row))
            return ipAddress(row);
    }
    return {};
}

} // namespace kelmo
