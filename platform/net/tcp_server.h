#pragma once

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <functional>

namespace kelmo {

class TcpConnection;

// A listening TCP socket that hands each accepted connection over as a
// TcpConnection. The connections stay children of the server and are closed
// with it.
class TcpServer : public QObject {
    Q_OBJECT

public:
    using AcceptFilter = std::function<bool(const QHostAddress& peer)>;

    explicit TcpServer(QObject* parent = nullptr);

    bool listen(quint16 port, const QHostAddress& address = QHostAddress::AnyIPv4);
    // Stops listening and closes every connection.
    void close();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QString errorString() const { return server_.errorString(); }

    // Connections from peers the filter refuses are closed at once, before
    // any byte is read or sent and without an accepted signal.
    void setAcceptFilter(AcceptFilter filter) { filter_ = std::move(filter); }

    QList<TcpConnection*> connections() const { return connections_; }

signals:
    // Connect the connection's signals here; its first writeReady follows.
    void accepted(kelmo::TcpConnection* connection);

private:
    void acceptPending();

    QTcpServer server_;
    AcceptFilter filter_;
    QList<TcpConnection*> connections_;
};

} // namespace kelmo
