/*
 * Serves one file on a listening socket. Each accepted connection is adopted by the endpoint,
 * whose steps then run on the connection's own events, and its record is released when it
 * disconnects, which also closes a file still being sent.
 */
#include "shared-app/transfer/transfer_server.h"

#include "platform/net/tcp_connection.h"

namespace kelmo {

TransferServer::TransferServer(std::string fileName, QObject* parent)
    : TransferEndpoint(kSendMeTheFile, std::move(fileName), parent) {
    connect(&server_, &TcpServer::accepted, this, [this](TcpConnection* connection) {
        adopt(connection);
        connect(connection, &TcpConnection::disconnected, this,
                [](TcpConnection* ended) { release(ended); });
    });
}

bool TransferServer::listen(quint16 port, const QHostAddress& address) {
    return server_.listen(port, address);
}

void TransferServer::close() {
    // Abandoning comes before the listener closes, so each connection's record is released here
    // and not left to a later disconnect.
    for (TcpConnection* connection : server_.connections()) {
        abandon(connection);
    }
    server_.close();
}

void TransferServer::setAcceptFilter(TcpServer::AcceptFilter filter) {
    server_.setAcceptFilter(std::move(filter));
}

} // namespace kelmo
