#pragma once
// The serving side of the file transfer: a listening socket that answers
// every request for its file (ServerSocket2 of the user program with
// "kelmoschLAN2", ServerSocket1 of the manager with "kelmoschLAN").
#include "platform/net/tcp_server.h"
#include "shared-app/transfer/transfer_endpoint.h"

namespace kelmo {

class TransferServer : public TransferEndpoint {
    Q_OBJECT

public:
    explicit TransferServer(std::string fileName, QObject* parent = nullptr);

    bool listen(quint16 port, const QHostAddress& address = QHostAddress::AnyIPv4);
    // Stops listening and drops every connection.
    void close();
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.port(); }
    // Peers the filter refuses are closed at once, without an answer.
    void setAcceptFilter(TcpServer::AcceptFilter filter);

private:
    TcpServer server_;
};

} // namespace kelmo
