/*
 * Joins the UDP endpoint to the port interface of presence, with the same port number for sending
 * and receiving.
 */
#include "shared-app/presence/udp_datagram_port.h"

namespace kelmo {

UdpDatagramPort::UdpDatagramPort() {
    UDPPort1.setLocalPort(UdpEndpoint::defaultPort);
    UDPPort1.setRemotePort(UdpEndpoint::defaultPort);
    UDPPort1.setRemoteHost(QHostAddress::Broadcast);
    QObject::connect(&UDPPort1, &UdpEndpoint::dataIn,
                     [this](const QByteArray& datagram, const QHostAddress& sender) {
                         // A datagram that comes before a receiver is set is dropped, since
                         // calling an empty std::function throws.
                         if (receiver_)
                             receiver_(datagram, sender);
                     });
}

void UdpDatagramPort::setReceiver(Receiver receiver) {
    receiver_ = std::move(receiver);
}

bool UdpDatagramPort::open(const QHostAddress& adapter) {
    UDPPort1.setLocalHost(adapter);
    return UDPPort1.open();
}

} // namespace kelmo
