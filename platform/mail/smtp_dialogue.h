#pragma once
// The mail transaction of one message over an open, greeted connection:
// MAIL FROM, one RCPT TO per recipient, DATA, the message with its dots
// doubled, and QUIT. It only turns the server's replies into what to send
// next; the connection is someone else's.
#include <QByteArray>
#include <QList>
#include <QString>

namespace kelmo {

class SmtpDialogue {
public:
    enum class State { Sending, Accepted, Failed };

    // Addresses in UTF-8, as they were checked; message: the whole Internet
    // message, lines ending in CR LF.
    SmtpDialogue(QByteArray from, QList<QByteArray> recipients, const QByteArray& message);

    // The first command.
    QByteArray start();
    // Takes bytes from the server; gives what to send next (often nothing).
    QByteArray receive(const QByteArray& bytes);

    State state() const { return state_; }
    // The message was taken and QUIT answered: nothing more will come.
    bool finished() const { return finished_; }
    // Why the transaction failed, with the server's reply.
    const QString& error() const { return error_; }

private:
    enum class Step { MailFrom, Recipient, Data, Message, Quit };

    QByteArray advance(int code);
    void failWith(const QString& what);

    QByteArray from_;
    QList<QByteArray> recipients_;
    QByteArray message_;
    Step step_ = Step::MailFrom;
    qsizetype recipient_ = 0;
    QByteArray line_;
    QByteArray replyText_;
    State state_ = State::Sending;
    bool finished_ = false;
    QString error_;
};

// The message as it goes after DATA: a dot at the start of a line doubled,
// a final line break where missing, and the closing ".".
QByteArray dataSection(const QByteArray& message);

} // namespace kelmo
