#pragma once
// A reminder e-mail made ready to go: its fields checked, its attachments
// read and the message composed, before any connection is made.
#include "platform/mail/mail_message.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace kelmo {

struct OutgoingMail {
    QByteArray from;
    QList<QByteArray> recipients; // To, Cc and Bcc
    QByteArray bytes;
};

// nullopt, with the reason in error, when a field is refused (the reason
// names it) or an attachment is not a readable regular file (it names the
// path).
std::optional<OutgoingMail> prepareMail(const MailMessage& message, QString& error);

} // namespace kelmo
