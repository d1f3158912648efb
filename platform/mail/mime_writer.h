#pragma once
// The bytes of an Internet message: UTF-8 text in quoted-printable, a subject
// in MIME encoded-words, attachments in base64 parts of a multipart/mixed
// message. Every line ends in CR LF and stays within 78 characters except
// where an address is longer; nothing a field holds can end a header or start
// a new one.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelmo {

struct MailAttachment {
    QString fileName;       // shown to the recipient; no folder
    QByteArray contentType; // "application/pdf"
    QByteArray bytes;
};

struct MimeHeaders {
    QString from;
    QStringList to;
    QStringList cc; // Bcc has no header: its addresses go in the envelope only
    QString subject;
    QDateTime date;
    QByteArray messageId; // without the angle brackets
};

// boundary: a text that occurs in no part; composeMessage's parts never hold
// "=_", so a boundary beginning with it is safe.
QByteArray composeMessage(const MimeHeaders& headers, const QString& text,
                          const QList<MailAttachment>& attachments, const QByteArray& boundary);

// Building blocks, public for their tests.

// The header value as it goes on the wire: plain when it is short printable
// ASCII, otherwise UTF-8 encoded-words folded onto continuation lines.
QByteArray encodeHeaderText(const QString& text);
// Line breaks of any convention become CR LF; no line break is added at
// the end.
QByteArray quotedPrintable(const QString& text);
// Base64 in lines of 76 characters joined by CR LF (none after the last).
QByteArray base64Lines(const QByteArray& bytes);

} // namespace kelmo
