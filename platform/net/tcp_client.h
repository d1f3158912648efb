#pragma once

#include <QHostAddress>
#include <QObject>

namespace kelmo {

class TcpConnection;

// A client socket with at most one connection at a time. It is active from
// open() until its connection has failed, ended or been closed; handlers of
// the connection's disconnected and errorOccurred signals already see it
// inactive, so they may open the next connection.
class TcpClient : public QObject {
    Q_OBJECT

public:
    explicit TcpClient(QObject* parent = nullptr);

    // Starts connecting and returns the connection to wire up (its connected
    // or errorOccurred signal follows); nullptr while a connection is active.
    TcpConnection* open(const QHostAddress& host, quint16 port);
    // Closes the active connection, if any; the client is inactive at once.
    void close();
    // Drops the active connection at once (TcpConnection::abort); the client
    // is inactive at once.
    void abort();
    bool isActive() const { return connection_ != nullptr; }
    TcpConnection* connection() const { return connection_; }

private:
    void forget(TcpConnection* connection);

    TcpConnection* connection_ = nullptr;
};

} // namespace kelmo
