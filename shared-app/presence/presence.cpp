/*
 * Turns received datagrams and two timers into a peer table, signals and the user program's online
 * state. A datagram goes from the port to receive(), which lets the table take it first and then
 * emits the signals of the role. The broadcast timer runs announce() and the ageing timer runs
 * age(), the one place where the online state changes. A manager that says it leaves therefore
 * loses its row at once, but the state follows at the next tick.
 */
#include "shared-app/presence/presence.h"

#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/udp_datagram_port.h"

#include <cstdio>

namespace kelmo {

Presence::Presence(PresenceRole role, QObject* parent)
    : QObject(parent), role_(role), broadcastTimer_(new Timer(kBroadcastMs, false, this)),
      ageingTimer_(new Timer(kAgeingMs, true, this)) {
    setPort(std::make_unique<UdpDatagramPort>());
    connect(broadcastTimer_, &Timer::timeout, this, &Presence::announce);
    connect(ageingTimer_, &Timer::timeout, this, &Presence::age);
}

Presence::~Presence() = default;

// The receiver is set on each new port, as it belonged to the port replaced. The port must not be
// null: it is used here at once, and later without a test.
void Presence::setPort(std::unique_ptr<DatagramPort> port) {
    port_ = std::move(port);
    port_->setReceiver([this](const QByteArray& datagram, const QHostAddress& sender) {
        receive(datagram, sender);
    });
}

bool Presence::open(const QHostAddress& adapter) {
    open_ = port_->open(adapter);
    return open_;
}

bool Presence::broadcast(std::string_view datagram) {
    // A string_view need not end in a null byte, so the length goes along with the pointer.
    return port_->send(QByteArray(datagram.data(), static_cast<qsizetype>(datagram.size())));
}

void Presence::setAnnouncement(std::function<std::vector<std::string>()> words) {
    announcement_ = std::move(words);
}

void Presence::announce() {
    if (!announcement_)
        return;
    for (const std::string& word : announcement_()) {
        if (!broadcast(word))
            return;
    }
}

void Presence::renamed(const std::string& oldName, const std::string& newName, bool leaveFirst) {
    for (Peer& peer : peers_.rows()) {
        if (peer.name == oldName) {
            peer.name = newName;
            break;
        }
    }
    emit tableChanged();
    broadcastTimer_->setEnabled(false);
    const bool announcing = announcement_ && !announcement_().empty();
    // The leaving word goes first, and a failed send of it skips the announcement until the
    // timer's next tick. A program with nothing to announce sends no leaving word.
    if (!leaveFirst || !announcing || broadcast(kLeaving))
        announce();
    broadcastTimer_->setEnabled(true);
}

bool Presence::fromManager(const QString& address) const {
    // managerAddress() is empty when no row is marked, so without the first test an empty sender
    // address would pass as the manager's.
    return !address.isEmpty() && peers_.managerAddress() == address;
}

void Presence::receive(const QByteArray& datagram, const QHostAddress& sender) {
    // The view borrows the datagram's bytes and is good for this call only; the table copies a
    // name that it keeps.
    const std::string_view word(datagram.constData(), static_cast<std::size_t>(datagram.size()));
    const QString address = sender.toString();
    const LeavingRows leaving =
        role_ == PresenceRole::User ? LeavingRows::Every : LeavingRows::FirstOnly;
    const TakenDatagram taken = peers_.takeDatagram(word, address, leaving);
    if (taken.ignored)
        return;
    if (role_ == PresenceRole::User) {
        if (taken.managerRow >= 0)
            emit managerAnnounced(address);
        const bool notice = word == kTakeCalendar || word == kTakeGroupOnly || word == kAllClose;
        if (notice && fromManager(address))
            emit noticeFromManager(datagram, address);
    } else {
        tellManager(word, address, taken.managerRow);
    }
    emit heard(datagram, sender);
    emit tableChanged();
}

// "O!M" from an address without a row comes with managerRow -1 and matches no branch. A name such
// as "a=b" has its row in the table but is not told as a user's.
void Presence::tellManager(std::string_view word, const QString& address, int managerRow) {
    if (managerRow >= 0)
        emit servingManagerHeard(peers_.at(managerRow).name);
    else if (word == kIChanged)
        emit userChanged(address);
    else if (!isDatagramWord(word) && networkNameProblem(word).empty())
        emit userNamed(std::string(word), address);
}

// A manager whose row ages out is no longer present: that same tick shows
// the offline state.
void Presence::age() {
    const bool managerPresent = peers_.age();
    emit tableChanged();
    // Taking the count resets it, so each tick reports its own number; this stands before the role
    // test because a manager's table can fill up too.
    if (const int ignored = peers_.takeIgnoredNames())
        std::fprintf(stderr, "%d new names were ignored: %d programs are listed already\n",
                     ignored, PeerTable::kMaxRows);
    if (role_ != PresenceRole::User)
        return;
    // Testing the old state gives one signal per change. From Unknown the first tick picks a side,
    // so managerLost() can come without any managerFound() before it. The state is set before the
    // signal, so listeners already read the new one.
    if (managerPresent && state_ != OnlineState::Online) {
        state_ = OnlineState::Online;
        emit managerFound();
    } else if (!managerPresent && state_ != OnlineState::Offline) {
        state_ = OnlineState::Offline;
        emit managerLost();
    }
}

} // namespace kelmo
