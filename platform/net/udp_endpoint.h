#pragma once

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

namespace kelmo {

// One-datagram-per-text UDP endpoint of the presence protocol.
//
// On Linux a socket bound to a unicast address never sees broadcasts to
// 255.255.255.255, so the endpoint listens on 0.0.0.0 and keeps only the
// datagrams that arrived through the adapter owning the local host address.
// Sends leave from that address and through that adapter, so a computer with
// several adapters broadcasts on the chosen network only. The endpoint hears
// its own broadcasts, as every other program on the network does.
class UdpEndpoint : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 defaultPort = 8769;
    // The most datagrams read in one turn of the event loop: a flood then
    // leaves the timers and the window their turns in between, and the rest
    // waits in the socket for the next turn.
    static constexpr int kMaxBatch = 64;

    explicit UdpEndpoint(QObject* parent = nullptr);

    // The chosen adapter's address; a null address means every adapter and
    // the system's routing for sends.
    void setLocalHost(const QHostAddress& address) { localHost_ = address; }
    void setLocalPort(quint16 port) { localPort_ = port; }
    void setRemoteHost(const QHostAddress& address) { remoteHost_ = address; }
    void setRemotePort(quint16 port) { remotePort_ = port; }

    QHostAddress localHost() const { return localHost_; }
    quint16 localPort() const { return localPort_; }

    // Starts listening; false with errorString() when the local host is not
    // an address of this computer or the port cannot be bound.
    bool open();
    void close();
    bool isOpen() const;

    // Sends one datagram to the remote host and port; false with
    // errorString() when it could not be sent.
    bool send(const QByteArray& datagram);

    QString errorString() const { return error_; }

signals:
    void dataIn(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);

private:
    void receivePending();
    bool fail(const QString& message);

    QUdpSocket socket_;
    QHostAddress localHost_;
    QHostAddress remoteHost_{QHostAddress::Broadcast};
    quint16 localPort_ = defaultPort;
    quint16 remotePort_ = defaultPort;
    int adapterIndex_ = 0; // 0: no adapter chosen, nothing filtered
    QString error_;
};

} // namespace kelmo
