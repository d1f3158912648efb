#pragma once

#include <QHostAddress>
#include <QObject>
#include <any>

class QTcpSocket;

namespace kelmo {

// One TCP connection of a TcpServer or a TcpClient, driven by the event loop.
//
// Sends never block: send() takes the bytes while the queue towards the
// network is short and otherwise answers -1 ("would block"); writeReady then
// follows once the queue has drained, so a sender can loop until it is told
// to wait. writeReady also comes once when the connection is established.
//
// disconnected comes exactly once for a connection that was established,
// whoever closed it; errorOccurred comes for every failure except an orderly
// close by the peer, and alone when a connection attempt fails. The object
// deletes itself after it has ended; do not keep its pointer beyond that.
class TcpConnection : public QObject {
    Q_OBJECT

public:
    // Takes ownership of the socket.
    explicit TcpConnection(QTcpSocket* socket, QObject* parent = nullptr);

    QHostAddress peerAddress() const;
    quint16 peerPort() const;
    bool isConnected() const;

    qint64 bytesAvailable() const;
    // Up to maxSize waiting bytes; 0 when none wait.
    qint64 receive(char* buffer, qint64 maxSize);
    QByteArray receiveAll();

    // The number of bytes taken (all of them), or -1 when the send would
    // block or the connection is not open for sending.
    qint64 send(const char* data, qint64 size);
    qint64 send(const QByteArray& data) { return send(data.constData(), data.size()); }

    // Sends what is queued, then closes; no read or write events after it.
    void close();
    // Drops the connection at once, with whatever is still queued, also while
    // it is being made. disconnected follows (at once) only for a connection
    // that was established; a connection attempt ends without any signal.
    void abort();

    // The owner's per-connection record; destroyed with the connection.
    std::any& data() { return data_; }

signals:
    void connected(kelmo::TcpConnection* connection);
    void readReady(kelmo::TcpConnection* connection);
    void writeReady(kelmo::TcpConnection* connection);
    void disconnected(kelmo::TcpConnection* connection);
    void errorOccurred(kelmo::TcpConnection* connection, const QString& message);

private:
    void onConnected();
    void onBytesWritten();
    void announceWritable();

    QTcpSocket* socket_;
    bool closing_ = false;
    bool blocked_ = false;
    std::any data_;
};

} // namespace kelmo
