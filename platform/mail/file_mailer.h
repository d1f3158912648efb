#pragma once
// The programs' SMTP mailer: one reminder e-mail at a time, sent in the
// event loop so that timers, datagrams and windows go on while the server
// works. The result of every sending, also of a message refused before any
// connection, comes later by finished().
//
// Limits end every sending: the opening (connection, TLS, greeting and
// authentication) within the connect limit, no moment longer than the stall
// limit without a byte moving either way, and the whole sending within its
// deadline, so that a server that trickles its replies a byte at a time
// cannot hold up the e-mails queued behind it.
#include "platform/mail/mail_connection.h"
#include "platform/mail/mail_message.h"
#include "platform/mail/smtp_dialogue.h"

#include <QObject>
#include <QTimer>
#include <optional>

namespace kelmo {

class FileMailer : public QObject {
    Q_OBJECT
public:
    static constexpr int kConnectLimitMs = 30000;
    static constexpr int kStallLimitMs = 60000;
    // The deadline of a sending: the least time any message gets, and the
    // time its bytes take at a rate slower than any line a mail server is on.
    static constexpr int kLeastDeadlineMs = 120000;
    static constexpr int kSlowestBytesPerSecond = 8 * 1024;

    explicit FileMailer(QObject* parent = nullptr);
    ~FileMailer() override;

    void setServer(const MailServerSettings& server) { server_ = server; }
    const MailServerSettings& server() const { return server_; }
    void setLimits(int connectLimitMs, int stallLimitMs);
    void setDeadline(int leastMs, int slowestBytesPerSecond);

    // Starts sending; false, and nothing else happens, while a sending is in
    // progress. Nothing goes to the server when a field is refused or an
    // attachment cannot be read: the failure names the field or the path.
    bool send(const MailMessage& message);
    // Drops the sending in progress at once; no finished() follows.
    void abandon();
    bool busy() const { return busy_; }

signals:
    // errorText is empty after a sending the server accepted.
    void finished(bool sent, const QString& errorText);

private:
    void refuseLater(const QString& text);
    void opened();
    void received(const QByteArray& bytes);
    void connectionFailed(const QString& text);
    void stalled();
    int deadlineMs(qint64 messageBytes) const;
    void overdue();
    void finish(bool sent, const QString& errorText);

    MailServerSettings server_;
    int connectLimitMs_ = kConnectLimitMs;
    int stallLimitMs_ = kStallLimitMs;
    int leastDeadlineMs_ = kLeastDeadlineMs;
    int slowestBytesPerSecond_ = kSlowestBytesPerSecond;
    MailConnection connection_;
    std::optional<SmtpDialogue> dialogue_;
    QTimer stallTimer_;
    QTimer deadline_;
    QTimer refusal_;
    QString refusalText_;
    bool busy_ = false;
};

} // namespace kelmo
