// Datagrams come from any computer on the network: whatever arrives, in any
// order and between any ageing ticks, presence must not crash, no datagram
// word may become a peer, a notice counts only from the manager's row, and no
// socket may be opened. Presence runs on an endpoint that touches no network.
#include "fuzz/open_sockets.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

namespace {

class SilentPort : public kelmo::DatagramPort {
public:
    void deliver(const QByteArray& datagram, const QHostAddress& from) {
        receiver_(datagram, from);
    }
    void setReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }
    bool open(const QHostAddress&) override { return true; }
    void close() override {}
    bool send(const QByteArray&) override { return true; }
    QString errorString() const override { return {}; }

private:
    Receiver receiver_;
};

struct Fixture {
    kelmo::Presence presence{kelmo::PresenceRole::User};
    SilentPort* port = nullptr;
    QString notified; // the sender of the last notice
};

Fixture& fixture() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static Fixture* made = [] {
        auto* f = new Fixture;
        auto port = std::make_unique<SilentPort>();
        f->port = port.get();
        f->presence.setPort(std::move(port));
        f->presence.ageingTimer()->setEnabled(false);
        QObject::connect(&f->presence, &kelmo::Presence::noticeFromManager,
                         [f](const QByteArray&, const QString& address) { f->notified = address; });
        return f;
    }();
    return *made;
}

} // namespace

// Records: a control byte (bits 0-1 the sender of four, bit 2 an ageing tick
// after the datagram), a length byte, then that many datagram bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fixture& f = fixture();
    static const int sockets = kelmo::fuzz::openSockets();
    f.presence.peers().clear();
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t control = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const QByteArray datagram(reinterpret_cast<const char*>(data + at + 2),
                                  static_cast<qsizetype>(length));
        at += 2 + length;
        const QString manager = f.presence.peers().managerAddress();
        f.notified.clear();
        f.port->deliver(datagram, QHostAddress(0x0AD50001u + (control & 3)));
        if (!f.notified.isEmpty() && f.notified != manager)
            std::abort();
        if (control & 4)
            f.presence.age();
        for (const kelmo::Peer& peer : f.presence.peers().rows()) {
            if (kelmo::isDatagramWord(peer.name))
                std::abort();
        }
    }
    if (kelmo::fuzz::openSockets() > sockets)
        std::abort();
    return 0;
}
