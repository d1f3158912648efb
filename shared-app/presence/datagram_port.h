#pragma once
// The UDP endpoint as presence uses it: opened on the chosen adapter's
// address, it broadcasts one datagram per send and hands every datagram it
// receives to the receiver. Tests and fuzz targets give presence one that
// touches no network.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <functional>

namespace kelmo {

class DatagramPort {
public:
    using Receiver = std::function<void(const QByteArray& datagram, const QHostAddress& sender)>;

    virtual ~DatagramPort() = default;

    virtual void setReceiver(Receiver receiver) = 0;
    // False with errorString() when it stays closed.
    virtual bool open(const QHostAddress& adapter) = 0;
    virtual void close() = 0;
    // False with errorString() when the datagram could not be sent.
    virtual bool send(const QByteArray& datagram) = 0;
    virtual QString errorString() const = 0;
};

} // namespace kelmo
