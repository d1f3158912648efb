/*
 * Guards a single connection slot: open fills it, and a disconnect, an error, destruction, close
 * or abort empties it.
 */
#include "platform/net/tcp_client.h"

#include "platform/net/tcp_connection.h"

#include <QTcpSocket>

namespace kelmo {

TcpClient::TcpClient(QObject* parent) : QObject(parent) {
}

TcpConnection* TcpClient::open(const QHostAddress& host, quint16 port) {
    if (connection_) {
        return nullptr;
    }
    auto* socket = new QTcpSocket;
    auto* connection = new TcpConnection(socket, this);
    connection_ = connection;
    // Connected before the caller's handlers, so those see the client idle.
    connect(connection, &TcpConnection::disconnected, this, &TcpClient::forget);
    connect(connection, &TcpConnection::errorOccurred, this,
            [this](TcpConnection* c) { forget(c); });
    // Covers a connection that goes away without either signal, such as an attempt aborted through
    // its own pointer.
    connect(connection, &QObject::destroyed, this, [this, connection] { forget(connection); });
    socket->connectToHost(host, port);
    return connection;
}

void TcpClient::close() {
    if (TcpConnection* connection = connection_) {
        // Emptied first, because closing can emit disconnected at once and a handler may then open
        // the next connection.
        connection_ = nullptr;
        connection->close();
    }
}

void TcpClient::abort() {
    if (TcpConnection* connection = connection_) {
        connection_ = nullptr;
        connection->abort();
    }
}

void TcpClient::forget(TcpConnection* connection) {
    // A late signal from an earlier connection must not clear a newer one.
    if (connection_ == connection) {
        connection_ = nullptr;
    }
}

} // namespace kelmo
