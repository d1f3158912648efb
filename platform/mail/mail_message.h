#pragma once
// One reminder e-mail as the program hands it to the mailer, and the checks
// that stand between its fields and the SMTP dialogue: recipients and subject
// come from calendar files other computers wrote, so a line break in them
// must not become a header or a command of its own.
#include <QString>
#include <QStringList>

namespace kelmo {

struct MailMessage {
    QString from;
    QString to;  // addresses separated by ","
    QString cc;  // as to
    QString bcc; // as to; in the envelope only, never in a header
    QString subject;
    QString text;
    QStringList attachments; // full paths, attached in this order
};

// The addresses of one field, or the reason it is refused.
struct AddressList {
    QStringList addresses;
    QString error; // empty when the field is good
};

// Splits a field at ","; blanks around an entry are dropped and empty entries
// (a trailing ",") skipped. An entry holding a blank, "<", ">" or a control
// character refuses the whole field with a text that names it (fieldName).
AddressList parseAddressList(const QString& field, const QString& fieldName);

// Empty when the subject may be sent; else the reason, naming the subject.
QString subjectError(const QString& subject);

// The checked addresses of a message.
struct MailEnvelope {
    QString from;
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QString error; // empty when every field is good and there is a recipient

    QStringList recipients() const { return to + cc + bcc; }
};

// Checks sender, recipients and subject in this order; the first refusal wins.
MailEnvelope checkMessage(const MailMessage& message);

} // namespace kelmo
