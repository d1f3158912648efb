/*
 * Runs the sending side of an SMTP transaction as a state machine fed with raw server bytes. The
 * caller sends what start gives, then passes incoming bytes to receive, which cuts them into
 * lines, gathers a multi-line reply and hands its code to advance for the next command. A partial
 * line or reply is kept between calls, so the bytes may arrive in pieces of any size. After a
 * failure or the reply to QUIT, further input is ignored.
 */
#include "platform/mail/smtp_dialogue.h"

#include <cctype>
#include <utility>

namespace kelmo {
namespace {

// A server that sends a line without end or a reply without end is cut off
// before it can cost memory.
constexpr qsizetype kLongestLine = 4096;
// Tested before a line is added and applied to that line too, so the kept text reaches at most 511
// + 1 + 512 = 1024 bytes.
constexpr qsizetype kLongestReplyText = 512;

// "250", "250 OK" and "250-SIZE" pass, "2500" does not; receive relies on this when it turns the
// first three bytes into a number.
bool isReplyLine(const QByteArray& line) {
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2])) &&
           (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

QString printable(const QByteArray& text) {
    QString shown = QString::fromUtf8(text);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return shown.simplified();
}

} // namespace

// ".a" becomes "..a", CR LF, ".", CR LF; an empty message becomes CR LF, ".", CR LF.
QByteArray dataSection(const QByteArray& message) {
    QByteArray data;
    data.reserve(message.size() + message.size() / 64 + 8);
    bool lineStart = true;
    for (const char c : message) {
        if (lineStart && c == '.')
            data += '.';
        data += c;
        lineStart = c == '\n';
    }
    if (!data.endsWith("\r\n"))
        data += "\r\n";
    return data + ".\r\n";
}

SmtpDialogue::SmtpDialogue(QByteArray from, QList<QByteArray> recipients, const QByteArray& message)
    : from_(std::move(from)), recipients_(std::move(recipients)), message_(dataSection(message)) {
}

QByteArray SmtpDialogue::start() {
    return "MAIL FROM:<" + from_ + ">\r\n";
}

QByteArray SmtpDialogue::receive(const QByteArray& bytes) {
    QByteArray next;
    for (const char c : bytes) {
        if (state_ == State::Failed || finished_)
            break;
        if (c != '\n') {
            line_ += c;
            if (line_.size() > kLongestLine)
                failWith(QStringLiteral("The mail server sent a line without end"));
            continue;
        }
        if (line_.endsWith('\r'))
            line_.chop(1);
        const QByteArray line = std::exchange(line_, {});
        if (!isReplyLine(line)) {
            failWith(
                QStringLiteral("The mail server sent an invalid reply: %1").arg(printable(line)));
            break;
        }
        if (replyText_.size() < kLongestReplyText)
            replyText_ += (replyText_.isEmpty() ? "" : " ") + line.left(kLongestReplyText);
        // A hyphen after the code means that more lines follow; the code of the last line decides.
        if (line.size() > 3 && line[3] == '-')
            continue;
        // The reply text is cleared only after advance, because failWith adds it to the error.
        next += advance(line.left(3).toInt());
        replyText_.clear();
    }
    return next;
}

QByteArray SmtpDialogue::advance(int code) {
    switch (step_) {
    case Step::MailFrom:
        if (code != 250) {
            failWith(QStringLiteral("The mail server refused the sender %1")
                         .arg(QString::fromUtf8(from_)));
            return {};
        }
        if (recipients_.isEmpty()) {
            failWith(QStringLiteral("No recipient address in To, Cc or Bcc"));
            return {};
        }
        step_ = Step::Recipient;
        return "RCPT TO:<" + recipients_[recipient_] + ">\r\n";
    case Step::Recipient:
        // 251 also accepts the recipient: the server will forward the mail. One refusal fails the
        // whole mail.
        if (code != 250 && code != 251) {
            failWith(QStringLiteral("The mail server refused the recipient %1")
                         .arg(QString::fromUtf8(recipients_[recipient_])));
            return {};
        }
        // With two recipients, the first acceptance moves the index from 0 to 1 and names the
        // second; the next makes it 2 and leads to DATA.
        if (++recipient_ < recipients_.size())
            return "RCPT TO:<" + recipients_[recipient_] + ">\r\n";
        step_ = Step::Data;
        return "DATA\r\n";
    case Step::Data:
        if (code != 354) {
            failWith(QStringLiteral("The mail server refused the message"));
            return {};
        }
        step_ = Step::Message;
        return std::exchange(message_, {});
    case Step::Message:
        if (code != 250) {
            failWith(QStringLiteral("The mail server refused the message"));
            return {};
        }
        // The mail counts as accepted before QUIT is answered; any reply code to QUIT then ends
        // the dialogue.
        state_ = State::Accepted;
        step_ = Step::Quit;
        return "QUIT\r\n";
    case Step::Quit:
        finished_ = true;
        return {};
    }
    return {};
}

void SmtpDialogue::failWith(const QString& what) {
    state_ = State::Failed;
    error_ = replyText_.isEmpty() ? what : what + QStringLiteral(": ") + printable(replyText_);
}

} // namespace kelmo
