#include "platform/net/udp_endpoint.h"

#include "platform/net/network_info.h"

#include <QNetworkDatagram>

namespace kelmo {

UdpEndpoint::UdpEndpoint(QObject* parent) : QObject(parent) {
    connect(&socket_, &QUdpSocket::readyRead, this, &UdpEndpoint::receivePending);
}

bool UdpEndpoint::open() {
    close();
    error_.clear();
    adapterIndex_ = 0;
    if (!localHost_.isNull()) {
        adapterIndex_ = adapterWithAddress(localHost_).index;
        if (adapterIndex_ == 0) {
            return fail(tr("No network adapter has the address %1").arg(localHost_.toString()));
        }
    }
    // Every program on this computer listens on the same port and gets its
    // own copy of each broadcast.
    if (!socket_.bind(QHostAddress::AnyIPv4, localPort_,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        return fail(socket_.errorString());
    }
    return true;
}

void UdpEndpoint::close() {
    socket_.close();
}

bool UdpEndpoint::isOpen() const {
    return socket_.state() == QAbstractSocket::BoundState;
}

bool UdpEndpoint::send(const QByteArray& datagram) {
    if (!isOpen()) {
        return fail(tr("The UDP endpoint is not open"));
    }
    QNetworkDatagram outgoing(datagram, remoteHost_, remotePort_);
    if (adapterIndex_ != 0) {
        // Source address and interface travel with the datagram (IP_PKTINFO),
        // which routes even the limited broadcast out of the chosen adapter.
        outgoing.setSender(localHost_, localPort_);
        outgoing.setInterfaceIndex(uint(adapterIndex_));
    }
    if (socket_.writeDatagram(outgoing) != datagram.size()) {
        return fail(socket_.errorString());
    }
    return true;
}

// Reads only while the socket's readyRead is being handled. A batch that
// stops with datagrams still queued leaves the socket's read notifier on, and
// it fires again at the next turn of the event loop, after the timers and the
// window had theirs. Reading the rest from anywhere else (a queued call, say)
// would empty the queue between a notification and its delivery: the socket
// then takes that stale notification for a datagram waiting, reads none, and
// switches its notifier off at the next one for good.
void UdpEndpoint::receivePending() {
    // A handler may close the endpoint; stop reading then.
    for (int read = 0; read < kMaxBatch && isOpen() && socket_.hasPendingDatagrams(); ++read) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (!datagram.isValid()) {
            continue;
        }
        if (adapterIndex_ != 0 && datagram.interfaceIndex() != uint(adapterIndex_)) {
            continue;
        }
        emit dataIn(datagram.data(), datagram.senderAddress(), quint16(datagram.senderPort()));
    }
}

bool UdpEndpoint::fail(const QString& message) {
    error_ = message;
    return false;
}

} // namespace kelmo
