/*
 * Sends one message at a time: prepareMail turns it into addresses and bytes, the connection
 * carries bytes, and the SMTP dialogue decides what to say next. send() opens the connection,
 * opened() sends the dialogue's first bytes, and received() feeds it each reply and passes on its
 * answer. The stall and deadline timers run beside this, and each ending goes through finish().
 * Once the dialogue is in state Accepted, a lost connection or a timeout counts as success.
 */
#include "platform/mail/file_mailer.h"

#include "platform/mail/mail_errors.h"
#include "platform/mail/outgoing_mail.h"

#include <algorithm>
#include <limits>

namespace kelmo {
namespace {

// Once the message is taken, the goodbye is not waited for long.
constexpr int kQuitWaitMs = 5000;

} // namespace

FileMailer::FileMailer(QObject* parent) : QObject(parent) {
    stallTimer_.setSingleShot(true);
    deadline_.setSingleShot(true);
    refusal_.setSingleShot(true);
    connect(&stallTimer_, &QTimer::timeout, this, &FileMailer::stalled);
    connect(&deadline_, &QTimer::timeout, this, &FileMailer::overdue);
    connect(&refusal_, &QTimer::timeout, this, [this] { finish(false, refusalText_); });
    connect(&connection_, &MailConnection::opened, this, &FileMailer::opened);
    connect(&connection_, &MailConnection::received, this, &FileMailer::received);
    connect(&connection_, &MailConnection::failed, this, &FileMailer::connectionFailed);
    connect(&connection_, &MailConnection::activity, this, [this] {
        // start() without a time keeps the last interval, so after acceptance activity renews the
        // short wait for the goodbye, not the full stall limit.
        if (stallTimer_.isActive())
            stallTimer_.start();
    });
}

FileMailer::~FileMailer() {
    abandon();
}

void FileMailer::setLimits(int connectLimitMs, int stallLimitMs) {
    connectLimitMs_ = connectLimitMs;
    stallLimitMs_ = stallLimitMs;
}

void FileMailer::setDeadline(int leastMs, int slowestBytesPerSecond) {
    leastDeadlineMs_ = leastMs;
    // At least 1, since deadlineMs() divides by it.
    slowestBytesPerSecond_ = std::max(1, slowestBytesPerSecond);
}

int FileMailer::deadlineMs(qint64 messageBytes) const {
    // With the defaults, 1 MiB gets 120000 + 1048576 * 1000 / 8192 = 248000 ms. The sum is 64-bit
    // and capped, as QTimer takes an int.
    const qint64 ms = leastDeadlineMs_ + messageBytes * 1000 / slowestBytesPerSecond_;
    return int(std::min<qint64>(ms, std::numeric_limits<int>::max()));
}

bool FileMailer::send(const MailMessage& message) {
    if (busy_)
        return false;
    // Set before the checks, so a refused message also keeps send() returning false until its
    // result is reported.
    busy_ = true;
    QString error;
    std::optional<OutgoingMail> mail = prepareMail(message, error);
    if (!mail) {
        refuseLater(error);
        return true;
    }
    error = connection_.open(server_, connectLimitMs_);
    if (!error.isEmpty()) {
        refuseLater(error);
        return true;
    }
    dialogue_.emplace(mail->from, mail->recipients, mail->bytes);
    stallTimer_.start(stallLimitMs_);
    deadline_.start(deadlineMs(mail->bytes.size()));
    return true;
}

void FileMailer::abandon() {
    refusal_.stop();
    stallTimer_.stop();
    deadline_.stop();
    connection_.close();
    dialogue_.reset();
    busy_ = false;
}

void FileMailer::refuseLater(const QString& text) {
    refusalText_ = text;
    // Fires from the event loop, so finished() comes after send() has returned.
    refusal_.start(0);
}

void FileMailer::opened() {
    connection_.send(dialogue_->start());
}

void FileMailer::received(const QByteArray& bytes) {
    const bool wasAccepted = dialogue_->state() == SmtpDialogue::State::Accepted;
    const QByteArray next = dialogue_->receive(bytes);
    if (dialogue_->state() == SmtpDialogue::State::Failed) {
        finish(false, dialogue_->error());
        return;
    }
    if (dialogue_->finished()) {
        finish(true, {});
        return;
    }
    // Done only by the reply that brings acceptance: a stall limit of 60000 becomes 5000, one of
    // 2000 stays.
    if (!wasAccepted && dialogue_->state() == SmtpDialogue::State::Accepted)
        stallTimer_.start(std::min(stallLimitMs_, kQuitWaitMs));
    if (!next.isEmpty())
        connection_.send(next);
}

// A server that hangs up after taking the message has still taken it.
void FileMailer::connectionFailed(const QString& text) {
    const bool accepted = dialogue_ && dialogue_->state() == SmtpDialogue::State::Accepted;
    finish(accepted, accepted ? QString() : text);
}

void FileMailer::stalled() {
    const bool accepted = dialogue_ && dialogue_->state() == SmtpDialogue::State::Accepted;
    finish(accepted, accepted ? QString() : kTimedOutText);
}

void FileMailer::overdue() {
    const bool accepted = dialogue_ && dialogue_->state() == SmtpDialogue::State::Accepted;
    // Rounds up to whole seconds: 1500 ms reads as 2.
    finish(accepted, accepted ? QString()
                              : QStringLiteral("The mail server did not take the message within "
                                               "%1 seconds")
                                    .arg((deadline_.interval() + 999) / 1000));
}

void FileMailer::finish(bool sent, const QString& errorText) {
    // Clears busy_ first, so a slot on finished() can start the next message.
    abandon();
    emit finished(sent, errorText);
}

} // namespace kelmo
