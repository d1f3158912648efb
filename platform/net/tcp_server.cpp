/*
 * Takes waiting sockets off the listening server, drops those the filter refuses, and wraps and
 * announces the others. connections_ grows with each accepted socket and shrinks through the
 * connection's destroyed signal, so it holds no dangling pointers.
 */
#include "platform/net/tcp_server.h"

#include "platform/net/tcp_connection.h"

#include <QTcpSocket>

namespace kelmo {

TcpServer::TcpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &TcpServer::acceptPending);
}

bool TcpServer::listen(quint16 port, const QHostAddress& address) {
    return server_.listen(address, port);
}

void TcpServer::close() {
    server_.close();
    // The loop walks a copy: a connection destroyed while it runs is removed from connections_.
    const QList<TcpConnection*> open = connections_;
    for (TcpConnection* connection : open) {
        connection->close();
    }
}

void TcpServer::acceptPending() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        if (filter_ && !filter_(socket->peerAddress())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new TcpConnection(socket, this);
        connections_.append(connection);
        connect(connection, &QObject::destroyed, this,
                [this, connection] { connections_.removeOne(connection); });
        emit accepted(connection);
    }
}

} // namespace kelmo
