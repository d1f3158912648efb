#pragma once
// The read and write steps of the file transfer, shared by every socket of
// both programs. An endpoint plays one role: it either serves its file to the
// peers that ask for it by name, or receives its file from the peer it asked.
// Its connections' read and write events run the steps on their own.
#include "shared-app/transfer/transfer_record.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace kelmo {

class TcpConnection;

class TransferEndpoint : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::milliseconds()>;

    // A connection that moves fewer bytes than this in any window of this
    // length is abandoned, however steadily its bytes trickle in.
    static constexpr std::chrono::milliseconds kProgressWindow{30000};
    static constexpr std::int64_t kLeastProgress = 64 * 1024;
    // And every transfer ends, however it moves: a connection may last this
    // long, and besides as long as its file takes at the slowest rate a LAN
    // moves it even when busy (for the largest calendar taken, 9 min). The size is
    // the header's for a file received and the file's for one sent; until
    // it is known, the connection has the minimum.
    static constexpr std::chrono::milliseconds kShortestDeadline{30000};
    static constexpr std::int64_t kSlowestBytesPerSecond = 128 * 1024;

    // The file name on the wire, which is also the file's name in the folder.
    const std::string& fileName() const { return fileName_; }
    // The program folder, in which the file is read or written; "." at start.
    void setFolder(const QString& folder) { folder_ = folder; }
    QString filePath() const;
    // The time that progress is measured in; a steady clock at start.
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Told true when a read or write step starts and false when it ends,
    // however it ends.
    void setStepObserver(std::function<void(bool running)> observer) {
        stepObserver_ = std::move(observer);
    }

    // The read step: everything that waits on the connection, in pieces.
    void TransferRead(TcpConnection* connection);
    // The write step: a queued request, else the answer and the file's
    // chunks until the connection would block.
    void TransferWrite(TcpConnection* connection);

signals:
    // A transfer was given up before its end, and why: an answer or request
    // this side does not take, a received file that cannot be loaded as a
    // calendar, a file that cannot be read or written (a full disk), too
    // little progress or its deadline passed. The connection is dropped at
    // once and a file being received is thrown away, the old one staying as
    // it was; a client then tells disconnected(false) or failed() as for any
    // other end.
    void abandoned(const QString& reason);

protected:
    // accepts: the Command that this endpoint takes from its peers.
    TransferEndpoint(std::int32_t accepts, std::string fileName, QObject* parent);

    // Gives the connection a fresh record and runs the steps on its events.
    std::shared_ptr<TMySocketData> adopt(TcpConnection* connection);
    static std::shared_ptr<TMySocketData> recordOf(TcpConnection* connection);
    // Frees the connection's record: its file is closed, and an incomplete
    // received file is thrown away.
    static void release(TcpConnection* connection);
    // Ends a transfer that failed or stalled: releases the record and drops
    // the connection.
    virtual void abandon(TcpConnection* connection);

private:
    class StepScope;

    // Tells why, then abandons.
    void giveUp(TcpConnection* connection, const QString& reason);
    void acceptHeader(TcpConnection* connection, TMySocketData& record);
    // Empty when the header is taken, else why not.
    QString refusal(const TransferHeader& header) const;
    void openTarget(TMySocketData& record);
    bool receive(TcpConnection* connection, TMySocketData& record);
    void complete(TcpConnection* connection, TMySocketData& record);
    // Gives up the transfers past their deadlines or without progress.
    void checkProgress();

    std::int32_t accepts_;
    std::string fileName_;
    QString folder_ = ".";
    Clock clock_;
    QList<TcpConnection*> connections_;
    QTimer progressCheck_;
    std::function<void(bool)> stepObserver_;
    int stepDepth_ = 0; // a write step runs inside a read step
};

} // namespace kelmo
