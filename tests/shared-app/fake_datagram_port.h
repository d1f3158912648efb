#pragma once
// A presence endpoint that touches no network: what is sent is recorded, and
// the test delivers the datagrams that other computers send.
#include "shared-app/presence/datagram_port.h"
#include "shared-app/presence/presence.h"

#include <QStringList>
#include <memory>

namespace kelmo::test {

class FakeDatagramPort : public DatagramPort {
public:
    QStringList sent;
    bool opens = true;
    bool sends = true;

    void deliver(const char* datagram, const QHostAddress& from) {
        receiver_(QByteArray(datagram), from);
    }

    void setReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }
    bool open(const QHostAddress&) override { return opens; }
    void close() override {}
    // Every datagram tried is recorded, sent or not.
    bool send(const QByteArray& datagram) override {
        sent << QString::fromLatin1(datagram);
        return sends;
    }
    QString errorString() const override { return opens ? QString() : "cannot be opened"; }

private:
    Receiver receiver_;
};

// Gives the presence a fake endpoint and answers it.
inline FakeDatagramPort& installFakePort(Presence& presence) {
    auto port = std::make_unique<FakeDatagramPort>();
    FakeDatagramPort& installed = *port;
    presence.setPort(std::move(port));
    return installed;
}

} // namespace kelmo::test
