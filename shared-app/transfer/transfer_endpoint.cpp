#include "shared-app/transfer/transfer_endpoint.h"

#include "platform/files/sync_while.h"
#include "platform/net/tcp_connection.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/transit_calendar_file.h"

#include <QDir>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace kelmo {
namespace {

std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Raised when a received file cannot be loaded as the transit calendars load
// it: it never takes the place of the calendar received before.
class NoCalendar : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::unique_ptr<TransitCalendarFile> loadCalendar(const std::filesystem::path& target,
                                                  std::string bytes) {
    try {
        return std::make_unique<TransitCalendarFile>(target.string(), std::move(bytes));
    } catch (const std::exception& error) {
        throw NoCalendar(error.what());
    }
}

} // namespace

// Reports the outermost step to the observer, also when it ends by an exception.
class TransferEndpoint::StepScope {
public:
    explicit StepScope(TransferEndpoint& endpoint) : endpoint_(endpoint) {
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
    progressCheck_.setInterval(1000);
    connect(&progressCheck_, &QTimer::timeout, this, &TransferEndpoint::checkProgress);
}

QString TransferEndpoint::filePath() const {
    return QDir(folder_).filePath(QString::fromLatin1(fileName_));
}

std::shared_ptr<TMySocketData> TransferEndpoint::adopt(TcpConnection* connection) {
    auto record = std::make_shared<TMySocketData>();
    record->Started = clock_();
    record->Checked.push_back({record->Started, 0});
    connection->data() = record;
    connections_.append(connection);
    connect(connection, &TcpConnection::readReady, this, &TransferEndpoint::TransferRead);
    connect(connection, &TcpConnection::writeReady, this, &TransferEndpoint::TransferWrite);
    connect(connection, &QObject::destroyed, this, [this, connection] {
        connections_.removeOne(connection);
        if (connections_.isEmpty()) {
            progressCheck_.stop();
        }
    });
    if (!progressCheck_.isActive()) {
        progressCheck_.start();
    }
    return record;
}

std::shared_ptr<TMySocketData> TransferEndpoint::recordOf(TcpConnection* connection) {
    const auto* record = std::any_cast<std::shared_ptr<TMySocketData>>(&connection->data());
    return record ? *record : nullptr;
}

void TransferEndpoint::release(TcpConnection* connection) {
    connection->data().reset();
}

void TransferEndpoint::abandon(TcpConnection* connection) {
    release(connection);
    connection->abort();
}

void TransferEndpoint::giveUp(TcpConnection* connection, const QString& reason) {
    emit abandoned(reason);
    abandon(connection);
}

void TransferEndpoint::TransferRead(TcpConnection* connection) {
    const StepScope step(*this);
    const auto record = recordOf(connection);
    // TCP keeps no boundaries of what the peer sent: a header may arrive in
    // pieces, and the file together with it. The header is read up to its
    // last byte, so that every byte of a file received is read straight into
    // its place.
    while (record && recordOf(connection) == record) {
        if (record->Target) {
            if (!receive(connection, *record)) {
                return;
            }
            continue;
        }
        // What follows a request or a whole file is read and left.
        const qint64 wanted =
            record->State == 0 ? qint64(record->Header.missing()) : kTransferBufferSize;
        const qint64 count = connection->receive(record->Buffer.data(), wanted);
        if (count <= 0) {
            return;
        }
        record->Moved += count;
        if (record->State == 0) {
            record->Header.feed({record->Buffer.data(), std::size_t(count)});
            if (record->Header.complete()) {
                acceptHeader(connection, *record);
            }
        }
    }
}

void TransferEndpoint::acceptHeader(TcpConnection* connection, TMySocketData& record) {
    const TransferHeader& header = record.Header.header();
    if (const QString refused = refusal(header); !refused.isEmpty()) {
        giveUp(connection, refused);
        return;
    }
    record.State = header.Command;
    record.FileName = header.Name;
    if (record.State == kTheFileFollows) {
        record.Size = header.Size;
        record.Done = header.Offset;
        record.HeaderDone = true;
        try {
            openTarget(record);
        } catch (const FileError& error) {
            giveUp(connection, QString::fromLocal8Bit(error.what()));
            return;
        }
        if (record.Done == record.Size) {
            complete(connection, record);
        }
        return;
    }
    // A request: the answer carries the file from its first byte. An empty
    // or missing file gets no answer.
    auto source = std::make_unique<QFile>(filePath());
    if (!source->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || source->size() == 0 ||
        source->size() > std::numeric_limits<std::int32_t>::max()) {
        abandon(connection);
        return;
    }
    record.Size = source->size();
    record.Done = 0;
    record.Source = std::move(source);
    TransferWrite(connection);
}

// Only this endpoint's role and file name; a name never becomes a path. A
// received file must be able to hold a calendar, and no more than one.
QString TransferEndpoint::refusal(const TransferHeader& header) const {
    const QString name = QString::fromLatin1(header.Name);
    if (header.Command != accepts_ || header.Name != fileName_)
        return QStringLiteral("Command %1 for \"%2\" is not taken here")
            .arg(header.Command)
            .arg(name);
    if (header.Offset < 0 || header.Offset > header.Size)
        return QStringLiteral("Offset %1 lies outside the %2 bytes of \"%3\"")
            .arg(header.Offset)
            .arg(header.Size)
            .arg(name);
    if (header.Command == kTheFileFollows &&
        (header.Size > kLargestReceivedFile ||
         header.Size < static_cast<std::int64_t>(SmallestCalendarFileSize())))
        return QStringLiteral("\"%1\" of %2 bytes cannot be a calendar file")
            .arg(name)
            .arg(header.Size);
    return {};
}

// Throws FileError.
void TransferEndpoint::openTarget(TMySocketData& record) {
    auto target = std::make_unique<WholeFileWriter>(QFile::encodeName(filePath()).toStdString());
    if (record.Done > 0) {
        // An answer that carries the rest of a file continues the copy on
        // disk, which must hold exactly the bytes before it.
        std::optional<std::string> existing = readWholeFile(target->target());
        if (!existing || std::int64_t(existing->size()) != record.Done) {
            throw FileError("The first " + std::to_string(record.Done) + " bytes of " +
                            target->target().string() + " are not on disk");
        }
        record.Content = std::move(*existing);
        target->write(record.Content);
    }
    record.Content.reserve(std::size_t(record.Size));
    record.Target = std::move(target);
}

// Answers whether bytes of the file were waiting.
bool TransferEndpoint::receive(TcpConnection* connection, TMySocketData& record) {
    const qint64 wanted = std::min<qint64>(connection->bytesAvailable(), record.Size - record.Done);
    if (wanted <= 0) {
        return false;
    }
    std::string& content = record.Content;
    const std::size_t at = content.size();
    content.resize(at + std::size_t(wanted));
    const qint64 count = connection->receive(content.data() + at, wanted);
    content.resize(at + std::size_t(std::max<qint64>(count, 0)));
    if (count <= 0) {
        return false;
    }
    // Written on as it arrives, so that the disk is at work while the rest
    // comes in.
    try {
        record.Target->write(std::string_view(content).substr(at));
    } catch (const FileError& error) {
        giveUp(connection, QString::fromLocal8Bit(error.what()));
        return false;
    }
    record.Moved += count;
    record.Done += count;
    if (record.Done == record.Size) {
        complete(connection, record);
    }
    return true;
}

// The new file replaces the old one once it has loaded as a calendar, which
// the receiver keeps; then the receiver ends the connection. The load runs
// while the file is synced.
void TransferEndpoint::complete(TcpConnection* connection, TMySocketData& record) {
    try {
        WholeFileWriter& target = *record.Target;
        std::unique_ptr<TransitCalendarFile> calendar = syncWhile(
            target, [&] { return loadCalendar(target.target(), std::move(record.Content)); });
        target.commit();
        record.Calendar = std::move(calendar);
    } catch (const FileError& error) {
        giveUp(connection, QString::fromLocal8Bit(error.what()));
        return;
    } catch (const NoCalendar& error) {
        giveUp(connection, QStringLiteral("\"%1\" is no calendar that can be loaded, and the "
                                          "one received before is kept: %2")
                               .arg(QString::fromLatin1(record.FileName))
                               .arg(QString::fromLocal8Bit(error.what())));
        return;
    }
    record.Target.reset();
    connection->close();
}

void TransferEndpoint::TransferWrite(TcpConnection* connection) {
    const StepScope step(*this);
    const auto record = recordOf(connection);
    if (!record) {
        return;
    }
    if (!record->Request.empty()) {
        const qint64 sent =
            connection->send(record->Request.data(), qint64(record->Request.size()));
        if (sent >= 0) {
            record->Request.clear();
            record->Moved += sent;
        }
        return;
    }
    if (record->State != kSendMeTheFile) {
        return;
    }
    // Until the connection would block; its next write event goes on from
    // Done. After the last piece the receiver closes the connection.
    while (recordOf(connection) == record && record->Done < record->Size) {
        if (!record->HeaderDone) {
            const TransferHeader answer{kTheFileFollows, -1, std::int32_t(record->Size),
                                        std::int32_t(record->Done), record->FileName};
            const std::string bytes = answer.toBytes();
            const qint64 sent = connection->send(bytes.data(), qint64(bytes.size()));
            if (sent < 0) {
                return;
            }
            record->HeaderDone = true;
            record->Moved += sent;
        }
        // The file is read in order, a buffer at a time; a piece that the
        // connection did not take waits in the buffer for its next write event.
        if (record->Unsent == 0) {
            const auto piece =
                std::min<std::int64_t>(kTransferBufferSize, record->Size - record->Done);
            if (record->Source->read(record->Buffer.data(), piece) != piece) {
                giveUp(connection,
                       "Cannot read " + filePath() + ": " + record->Source->errorString());
                return;
            }
            record->Unsent = piece;
        }
        const qint64 sent = connection->send(record->Buffer.data(), record->Unsent);
        if (sent < 0) {
            return;
        }
        record->Unsent = 0;
        record->Done += sent;
        record->Moved += sent;
    }
}

// Each check keeps how far every connection has come, back to the newest
// check a whole window ago, and compares with that one.
void TransferEndpoint::checkProgress() {
    const std::chrono::milliseconds now = clock_();
    const QList<TcpConnection*> open = connections_;
    for (TcpConnection* connection : open) {
        const auto record = recordOf(connection);
        if (!record) {
            continue;
        }
        const std::chrono::milliseconds deadline =
            kShortestDeadline +
            std::chrono::milliseconds(record->Size * 1000 / kSlowestBytesPerSecond);
        if (now - record->Started > deadline) {
            giveUp(connection,
                   QStringLiteral("the transfer of %1 bytes did not end within %2 seconds")
                       .arg(record->Size)
                       .arg(deadline.count() / 1000));
            continue;
        }
        std::deque<TMySocketData::Progress>& checked = record->Checked;
        checked.push_back({now, record->Moved});
        while (checked.size() > 1 && checked[1].time <= now - kProgressWindow) {
            checked.pop_front();
        }
        if (checked.front().time <= now - kProgressWindow &&
            record->Moved - checked.front().moved < kLeastProgress) {
            giveUp(connection,
                   QStringLiteral("only %1 bytes moved in %2 seconds, where %3 are needed")
                       .arg(record->Moved - checked.front().moved)
                       .arg((now - checked.front().time).count() / 1000)
                       .arg(kLeastProgress));
        }
    }
}

} // namespace kelmo
