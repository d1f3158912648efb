#include "user-app/presence/peer_list.h"

#include "user-app/presence/datagrams.h"
#include "platform/text/code_page.h"

namespace kelmo {
namespace {

// A row that has not announced itself for this many ticks goes.
constexpr int kMaxAge = 2;

} // namespace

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

void PeerList::removeAddress(const QString& ipAddress, LeavingRows rows) {
    for (int row = 0; row < rowCount();) {
        if (this->ipAddress(row) != ipAddress) {
            ++row;
            continue;
        }
        removeRow(row);
        if (rows == LeavingRows::FirstOnly)
            return;
    }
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

int PeerList::takeDatagram(std::string_view datagram, const QString& ipAddress,
                           LeavingRows leaving) {
    if (datagram == kLeaving)
        removeAddress(ipAddress, leaving);
    if (datagram != kManagerHere && isDatagramWord(datagram))
        return -1;
    const QString name = toQString(datagram);
    bool found = false;
    for (int row = 0; row < rowCount(); ++row) {
        if (hostName(row) == name) {
            found = true;
            setAge(row, 0);
        }
    }
    if (datagram != kManagerHere) {
        if (!found)
            append(name, ipAddress);
        return -1;
    }
    // The sender's row, wherever it stands: a third program heard between the
    // manager's name and its "O!M" must not hide the manager.
    const int managerRow = lastRowOf(ipAddress);
    if (managerRow >= 0)
        markManager(managerRow);
    return managerRow;
}

// A row heard once and never again counts as age 0, so it goes at the third
// tick, 8 to 12 s after the program's last announcement.
bool PeerList::ageRows() {
    bool managerStays = false;
    for (int row = 0; row < rowCount();) {
        const int age = this->age(row).value_or(0) + 1;
        if (age > kMaxAge) {
            removeRow(row);
            continue;
        }
        setAge(row, age);
        if (isManager(row))
            managerStays = true;
        ++row;
    }
    return managerStays;
}

} // namespace kelmo
