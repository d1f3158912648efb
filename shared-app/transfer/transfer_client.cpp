/*
 * Opens a connection and leaves the request header in its record, which the endpoint sends once
 * the connection can be written. The endpoint also stores the answer. A disconnect, a failed
 * connect and a transfer given up all meet in finish(), which emits one signal, while close()
 * bypasses it and stays silent.
 */
#include "shared-app/transfer/transfer_client.h"

#include "platform/net/tcp_connection.h"

namespace kelmo {

TransferClient::TransferClient(std::string fileName, QObject* parent)
    : TransferEndpoint(kTheFileFollows, std::move(fileName), parent) {
}

bool TransferClient::request(const QHostAddress& host, quint16 port) {
    if (current_ || host.isNull()) {
        return false;
    }
    TcpConnection* connection = client_.open(host, port);
    current_ = connection;
    established_ = false;
    adopt(connection)->Request = TransferHeader{kSendMeTheFile, -1, 0, 0, fileName()}.toBytes();
    connect(connection, &TcpConnection::connected, this, [this] { established_ = true; });
    connect(connection, &TcpConnection::disconnected, this, &TransferClient::finish);
    // An established connection reports its end through disconnected.
    connect(connection, &TcpConnection::errorOccurred, this, [this](TcpConnection* failing) {
        if (!established_) {
            finish(failing);
        }
    });
    return true;
}

void TransferClient::close() {
    if (current_) {
        drop(current_);
    }
}

void TransferClient::abandon(TcpConnection* connection) {
    finish(connection);
}

void TransferClient::finish(TcpConnection* connection) {
    // A late event of a dropped connection no longer matches current_, so no end is reported
    // twice.
    if (connection != current_) {
        return;
    }
    // Must precede drop(), which resets the connection's record.
    if (const auto record = recordOf(connection)) {
        received_ = std::move(record->Calendar);
    }
    const bool received = received_ != nullptr;
    drop(connection);
    if (established_) {
        emit disconnected(received);
    } else {
        emit failed();
    }
    // Frees a calendar that no handler took.
    received_.reset();
}

// Afterwards the client is idle, so the signals' handlers may request again.
void TransferClient::drop(TcpConnection* connection) {
    current_ = nullptr;
    release(connection);
    client_.abort();
}

} // namespace kelmo
