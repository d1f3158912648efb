#pragma once
// The receiving side of the file transfer: one connection at a time that asks
// a peer for the file and writes it into the folder (ClientSocket1 of the
// user program with "kelmoschLAN", ClientSocket2 of the manager with
// "kelmoschLAN2").
#include "platform/net/tcp_client.h"
#include "shared-app/transfer/transfer_endpoint.h"

#include <QHostAddress>
#include <memory>

namespace kelmo {

class TransferClient : public TransferEndpoint {
    Q_OBJECT

public:
    explicit TransferClient(std::string fileName, QObject* parent = nullptr);

    // Connects to the peer, which is asked for the file once the connection
    // stands. Does nothing and answers false while a download runs or
    // without an address.
    bool request(const QHostAddress& host, quint16 port);
    // From request() until disconnected or failed.
    bool isActive() const { return current_ != nullptr; }
    // Drops a running download without a signal, as when the program leaves
    // the network; an incomplete file is thrown away.
    void close();
    // Within the handlers of disconnected(true): the calendar that the
    // download brought, as it was loaded before it replaced the old file, for
    // the first caller to take in; null otherwise.
    std::unique_ptr<TransitCalendarFile> takeReceived() { return std::move(received_); }

signals:
    // The connection ended and its record is released; received tells
    // whether it brought the whole file, which then replaced the old one.
    // Otherwise the old file is as it was.
    void disconnected(bool received);
    // The connection could not be made, or stalled while being made.
    void failed();

protected:
    void abandon(TcpConnection* connection) override;

private:
    void finish(TcpConnection* connection);
    void drop(TcpConnection* connection);

    TcpClient client_;
    TcpConnection* current_ = nullptr;
    bool established_ = false;
    std::unique_ptr<TransitCalendarFile> received_;
};

} // namespace kelmo
