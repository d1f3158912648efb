#include "platform/net/tcp_connection.h"

#include <QTcpSocket>
#include <algorithm>

namespace kelmo {
namespace {

// Bytes that may wait in our queue before a send would block, and the level
// the queue must fall to before writeReady asks for more.
constexpr qint64 highWater = 256 * 1024;
constexpr qint64 lowWater = 64 * 1024;

} // namespace

TcpConnection::TcpConnection(QTcpSocket* socket, QObject* parent)
    : QObject(parent), socket_(socket) {
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::connected, this, &TcpConnection::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, [this] {
        if (!closing_) {
            emit readReady(this);
        }
    });
    connect(socket_, &QTcpSocket::bytesWritten, this, &TcpConnection::onBytesWritten);
    connect(socket_, &QTcpSocket::disconnected, this, [this] { emit disconnected(this); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError) {
            emit errorOccurred(this, socket_->errorString());
        }
    });
    // Deferred, so that the disconnect or error signals of this state change
    // reach every handler first.
    connect(socket_, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState) {
            deleteLater();
        }
    });
    if (isConnected()) {
        // An accepted connection: its owner wires it up before this runs.
        QMetaObject::invokeMethod(this, &TcpConnection::announceWritable, Qt::QueuedConnection);
    }
}

QHostAddress TcpConnection::peerAddress() const {
    return socket_->peerAddress();
}

quint16 TcpConnection::peerPort() const {
    return socket_->peerPort();
}

bool TcpConnection::isConnected() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

qint64 TcpConnection::bytesAvailable() const {
    return socket_->bytesAvailable();
}

qint64 TcpConnection::receive(char* buffer, qint64 maxSize) {
    return std::max<qint64>(socket_->read(buffer, maxSize), 0);
}

QByteArray TcpConnection::receiveAll() {
    return socket_->readAll();
}

qint64 TcpConnection::send(const char* data, qint64 size) {
    if (closing_ || !isConnected()) {
        return -1;
    }
    if (socket_->bytesToWrite() >= highWater) {
        blocked_ = true;
        return -1;
    }
    return socket_->write(data, size);
}

void TcpConnection::close() {
    closing_ = true;
    socket_->disconnectFromHost();
}

void TcpConnection::abort() {
    closing_ = true;
    socket_->abort();
}

void TcpConnection::onConnected() {
    emit connected(this);
    announceWritable();
}

void TcpConnection::onBytesWritten() {
    if (blocked_ && socket_->bytesToWrite() <= lowWater) {
        blocked_ = false;
        announceWritable();
    }
}

void TcpConnection::announceWritable() {
    if (!closing_ && isConnected()) {
        emit writeReady(this);
    }
}

} // namespace kelmo
