#include "shared-app/presence/peer_table.h"

#include "shared-app/presence/datagrams.h"

namespace kelmo {
namespace {

// A row that has not announced itself for this many ticks goes.
constexpr int kMaxAge = 2;

} // namespace

void PeerTable::remove(int row) {
    rows_.erase(rows_.begin() + row);
}

int PeerTable::lastRowOf(const QString& address) const {
    for (int row = size() - 1; row >= 0; --row) {
        if (at(row).address == address)
            return row;
    }
    return -1;
}

QString PeerTable::managerAddress() const {
    for (const Peer& peer : rows_) {
        if (peer.manager)
            return peer.address;
    }
    return {};
}

void PeerTable::removeAddress(const QString& address, LeavingRows leaving) {
    for (int row = 0; row < size();) {
        if (at(row).address != address) {
            ++row;
            continue;
        }
        remove(row);
        if (leaving == LeavingRows::FirstOnly)
            return;
    }
}

TakenDatagram PeerTable::takeDatagram(std::string_view datagram, const QString& address,
                                     LeavingRows leaving) {
    if (datagram == kLeaving)
        removeAddress(address, leaving);
    if (datagram != kManagerHere && isDatagramWord(datagram))
        return {};
    bool found = false;
    for (Peer& peer : rows_) {
        if (peer.name == datagram) {
            found = true;
            peer.age = 0;
        }
    }
    if (datagram != kManagerHere) {
        if (found)
            return {};
        if (size() == kMaxRows) {
            ++ignoredNames_;
            return {-1, true};
        }
        rows_.push_back({std::string(datagram), address, std::nullopt, false, false});
        return {};
    }
    // The sender's row, wherever it stands: a third program heard between the
    // manager's name and its "O!M" must not hide the manager.
    const int managerRow = lastRowOf(address);
    if (managerRow >= 0)
        at(managerRow).manager = true;
    return {managerRow, false};
}

// A row heard once and never again counts as age 0, so it goes at the third
// tick, 8 to 12 s after the program's last announcement.
bool PeerTable::age() {
    bool managerStays = false;
    for (int row = 0; row < size();) {
        Peer& peer = at(row);
        peer.age = peer.age.value_or(0) + 1;
        if (*peer.age > kMaxAge) {
            remove(row);
            continue;
        }
        managerStays = managerStays || peer.manager;
        ++row;
    }
    return managerStays;
}

int PeerTable::takeIgnoredNames() {
    const int ignored = ignoredNames_;
    ignoredNames_ = 0;
    return ignored;
}

} // namespace kelmo
