/*
 * Moves one named file over TCP connections, either storing what a peer sends or answering a
 * request with the file. adopt gives each connection a record, and read and write events carry it
 * from the header (State 0) to the role its command names. Releasing the record ends the transfer,
 * so the loops compare recordOf with their own record before going on. A timer aborts connections
 * that stand idle.
 */
#include "user-app/transfer/transfer_endpoint.h"

#include "platform/net/tcp_connection.h"

#include <QDir>
#include <algorithm>
#include <limits>

namespace kelmo {
namespace {

std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

// Reports the outermost step to the observer, also when it ends by an exception.
class TransferEndpoint::StepScope {
public:
    explicit StepScope(TransferEndpoint& endpoint) : endpoint_(endpoint) {
        // acceptHeader calls TransferWrite inside TransferRead: the depth goes 1, 2, 1, 0, and the
        // observer hears one true and one false.
        if (endpoint_.stepDepth_++ == 0 && endpoint_.stepObserver_) {
            endpoint_.stepObserver_(true);
        }
    }
    ~StepScope() {
        if (--endpoint_.stepDepth_ == 0 && endpoint_.stepObserver_) {
            endpoint_.stepObserver_(false);
        }
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    TransferEndpoint& endpoint_;
};

TransferEndpoint::TransferEndpoint(std::int32_t accepts, std::string fileName, QObject* parent)
    : QObject(parent), accepts_(accepts), fileName_(std::move(fileName)), clock_(steadyNow) {
    stallCheck_.setInterval(1000);
    connect(&stallCheck_, &QTimer::timeout, this, &TransferEndpoint::checkStalls);
}

QString TransferEndpoint::filePath() const {
    return QDir(folder_).filePath(QString::fromLatin1(fileName_));
}

std::shared_ptr<TMySocketData> TransferEndpoint::adopt(TcpConnection* connection) {
    auto record = std::make_shared<TMySocketData>();
    // Adopting counts as activity, so a peer that sends nothing still gets the full kStallTimeout.
    record->LastActivity = clock_();
    connection->data() = record;
    connections_.append(connection);
    connect(connection, &TcpConnection::readReady, this, &TransferEndpoint::TransferRead);
    connect(connection, &TcpConnection::writeReady, this, &TransferEndpoint::TransferWrite);
    // The pointer serves only as a key here: destroyed comes from QObject's destructor, when the
    // TcpConnection part is already gone.
    connect(connection, &QObject::destroyed, this, [this, connection] {
        connections_.removeOne(connection);
        if (connections_.isEmpty()) {
            stallCheck_.stop();
        }
    });
    if (!stallCheck_.isActive()) {
        stallCheck_.start();
    }
    return record;
}

// Null once the record is released. The returned shared_ptr keeps the record alive for a handler
// that releases it midway.
std::shared_ptr<TMySocketData> TransferEndpoint::recordOf(TcpConnection* connection) {
    const auto* record = std::any_cast<std::shared_ptr<TMySocketData>>(&connection->data());
    return record ? *record : nullptr;
}

void TransferEndpoint::release(TcpConnection* connection) {
    // When the last holder lets go, an uncommitted QSaveFile is discarded and the old file stays.
    connection->data().reset();
}

void TransferEndpoint::abandon(TcpConnection* connection) {
    release(connection);
    connection->abort();
}

void TransferEndpoint::TransferRead(TcpConnection* connection) {
    const StepScope step(*this);
    const auto record = recordOf(connection);
    // TCP keeps no boundaries of what the peer sent: a header may arrive in
    // pieces, and a chunk together with the next ones.
    while (record && recordOf(connection) == record) {
        const qint64 count = connection->receive(record->Buffer.data(), kTransferBufferSize);
        if (count <= 0) {
            return;
        }
        record->LastActivity = clock_();
        std::string_view data(record->Buffer.data(), static_cast<std::size_t>(count));
        if (record->State == 0) {
            // feed returns how many bytes the header took. If 1000 bytes arrive and the header
            // takes the first 40, the other 960 go on to receive.
            data.remove_prefix(record->Header.feed(data));
            if (!record->Header.complete() || !acceptHeader(connection, *record)) {
                continue;
            }
        }
        // This runs even when data is empty: a header whose Offset equals Size has nothing more to
        // wait for and is committed here. Bytes that follow a request are read and dropped.
        if (record->State == kTheFileFollows) {
            receive(connection, *record, data);
        }
    }
}

// Answers whether the bytes after the header are file data to be received.
bool TransferEndpoint::acceptHeader(TcpConnection* connection, TMySocketData& record) {
    const TransferHeader& header = record.Header.header();
    // Only this endpoint's role and file name; a name never becomes a path.
    const bool refused = header.Command != accepts_ || header.Name != fileName_ ||
                         header.Offset < 0 || header.Offset > header.Size ||
                         (header.Command == kTheFileFollows && header.Size > kLargestReceivedFile);
    if (refused) {
        abandon(connection);
        return false;
    }
    record.State = header.Command;
    record.FileName = header.Name;
    if (record.State == kTheFileFollows) {
        record.Size = header.Size;
        record.Done = header.Offset;
        record.HeaderDone = true;
        if (!openTarget(record)) {
            abandon(connection);
            return false;
        }
        return true;
    }
    // A request: the answer carries the file from its first byte. An empty
    // or missing file gets no answer.
    auto source = std::make_unique<QFile>(filePath());
    if (!source->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || source->size() == 0 ||
        source->size() > std::numeric_limits<std::int32_t>::max()) {
        abandon(connection);
        return false;
    }
    record.Size = source->size();
    record.Done = 0;
    record.Source = std::move(source);
    // Sending starts here because a write event that came before the request was known did
    // nothing.
    TransferWrite(connection);
    return false;
}

bool TransferEndpoint::openTarget(TMySocketData& record) {
    // QSaveFile writes to a temporary file until commit, so the existing copy can still be read
    // below, and each failing return leaves it as it was.
    auto target = std::make_unique<QSaveFile>(filePath());
    if (!target->open(QIODevice::WriteOnly)) {
        return false;
    }
    if (record.Done > 0) {
        // An answer that carries the rest of a file continues the copy on
        // disk, which must hold exactly the bytes before it.
        QFile existing(filePath());
        if (!existing.open(QIODevice::ReadOnly) || existing.size() != record.Done) {
            return false;
        }
        // With Offset 100000 the copy takes two full reads, 65536 and 34464 bytes; an empty read
        // means failure, not the end.
        for (qint64 copied = 0; copied < record.Done;) {
            const QByteArray piece = existing.read(64 * 1024);
            if (piece.isEmpty() || target->write(piece) != piece.size()) {
                return false;
            }
            copied += piece.size();
        }
    }
    record.Target = std::move(target);
    return true;
}

void TransferEndpoint::receive(TcpConnection* connection, TMySocketData& record,
                               std::string_view data) {
    if (!record.Target) {
        return; // complete; the connection is closing
    }
    // Bytes beyond the announced size are dropped: with Size 1000, Done 900 and 300 bytes in data,
    // 100 are written.
    const auto count =
        std::min<std::int64_t>(static_cast<std::int64_t>(data.size()), record.Size - record.Done);
    if (count > 0 && record.Target->write(data.data(), count) != count) {
        abandon(connection);
        return;
    }
    record.Done += count;
    if (record.Done < record.Size) {
        return;
    }
    // All bytes are there: the new file replaces the old one, and the
    // receiver ends the connection.
    if (!record.Target->commit()) {
        abandon(connection);
        return;
    }
    record.Target.reset();
    // Set before close(), so that the record already tells success when the connection ends.
    record.Received = true;
    connection->close();
}

void TransferEndpoint::TransferWrite(TcpConnection* connection) {
    const StepScope step(*this);
    const auto record = recordOf(connection);
    if (!record) {
        return;
    }
    // A waiting request goes out before anything else; if send returns a negative value, it stays
    // for the next write event.
    if (!record->Request.empty()) {
        if (connection->send(record->Request.data(), qint64(record->Request.size())) >= 0) {
            record->Request.clear();
            record->LastActivity = clock_();
        }
        return;
    }
    if (record->State != kSendMeTheFile) {
        return;
    }
    // Until the connection would block; its next write event goes on from
    // Done. After the last chunk the receiver closes the connection.
    while (recordOf(connection) == record && record->Done < record->Size) {
        if (!record->HeaderDone) {
            const TransferHeader answer{kTheFileFollows, -1, std::int32_t(record->Size),
                                        std::int32_t(record->Done), record->FileName};
            const std::string bytes = answer.toBytes();
            if (connection->send(bytes.data(), qint64(bytes.size())) < 0) {
                return;
            }
            record->HeaderDone = true;
        }
        const auto chunk = std::min<std::int64_t>(kTransferChunkSize, record->Size - record->Done);
        // Seeks every round because send may take less than the chunk: if 300 of 1000 bytes went
        // out from Done 0, the next read starts at 300.
        if (!record->Source->seek(record->Done) ||
            record->Source->read(record->Buffer.data(), chunk) != chunk) {
            abandon(connection);
            return;
        }
        const qint64 sent = connection->send(record->Buffer.data(), chunk);
        if (sent < 0) {
            return;
        }
        record->Done += sent;
        record->LastActivity = clock_();
    }
}

void TransferEndpoint::checkStalls() {
    const std::chrono::milliseconds now = clock_();
    // Works on a copy, since an abort that destroys a connection changes connections_ through the
    // destroyed handler.
    const QList<TcpConnection*> open = connections_;
    for (TcpConnection* connection : open) {
        const auto record = recordOf(connection);
        // Connections whose record is released are skipped. An idle time of exactly kStallTimeout
        // already counts as a stall.
        if (record && now - record->LastActivity >= kStallTimeout) {
            abandon(connection);
        }
    }
}

} // namespace kelmo
