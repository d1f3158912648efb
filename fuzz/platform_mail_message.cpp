// Reminder e-mails are built from calendar fields that other computers
// wrote: whatever the recipients, subject and text hold, checking and
// composing must not crash, a checked message must not let a field start a
// header or a command of its own, and the composed bytes must read back as
// what went in. Server replies fed to the transaction must not crash it.
#include "platform/mail/mail_message.h"
#include "platform/mail/mime_writer.h"
#include "platform/mail/smtp_dialogue.h"

#include <QTimeZone>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

QByteArray decodeQuotedPrintable(const QByteArray& encoded) {
    QByteArray out;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '=') {
            out += encoded[i];
        } else if (encoded.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else {
            out += QByteArray::fromHex(encoded.mid(i + 1, 2));
            i += 2;
        }
    }
    return out;
}

QByteArray crLfLines(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    utf8.replace("\r\n", "\n").replace('\r', '\n');
    return utf8.replace("\n", "\r\n");
}

void checkComposed(const QByteArray& message, const QString& text, const QByteArray& attachment,
                   bool withAttachment) {
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] == '\r')
            check(i + 1 < message.size() && message[i + 1] == '\n');
        if (message[i] == '\n')
            check(i > 0 && message[i - 1] == '\r');
    }
    const qsizetype headerEnd = message.indexOf("\r\n\r\n");
    check(headerEnd > 0);
    for (const QByteArray& line : message.left(headerEnd).split('\n')) {
        check(!line.startsWith("Bcc"));
        check(line.startsWith(' ') || line.contains(':'));
    }
    const QByteArray body = message.mid(headerEnd + 4);
    if (!withAttachment) {
        check(body.endsWith("\r\n"));
        check(decodeQuotedPrintable(body.chopped(2)) == crLfLines(text));
        return;
    }
    const qsizetype part = body.lastIndexOf("Content-Transfer-Encoding: base64\r\n");
    const qsizetype content = body.indexOf("\r\n\r\n", part) + 4;
    const qsizetype end = body.indexOf("\r\n--=_fuzz", content);
    check(part > 0 && content > 4 && end >= content - 2);
    check(QByteArray::fromBase64(body.mid(content, end - content).replace("\r\n", "")) ==
          attachment);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fields are separated by NUL bytes: from, to, cc, bcc, subject, text,
    // attachment name, attachment bytes, server replies.
    QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    while (fields.size() < 9)
        fields.append(QByteArray());
    const auto field = [&](int i) { return QString::fromUtf8(fields[i]); };
    const kelmo::MailMessage message{field(0), field(1), field(2), field(3),
                                     field(4), field(5), {}};

    const kelmo::MailEnvelope envelope = kelmo::checkMessage(message);
    if (!envelope.error.isEmpty())
        return 0;
    for (const QString& address : envelope.recipients() + QStringList{envelope.from}) {
        check(!address.isEmpty());
        for (const QChar c : address)
            check(!c.isSpace() && c != u'<' && c != u'>' && c != u',' &&
                  c.category() != QChar::Other_Control);
    }
    check(kelmo::subjectError(message.subject).isEmpty());

    const kelmo::MimeHeaders headers{envelope.from,
                                     envelope.to,
                                     envelope.cc,
                                     message.subject,
                                     QDateTime(QDate(2024, 1, 2), QTime(3, 4), QTimeZone(0)),
                                     "fuzz@kelmo.invalid"};
    const bool withAttachment = !fields[6].isEmpty();
    QList<kelmo::MailAttachment> attachments;
    if (withAttachment)
        attachments.append({field(6), "application/octet-stream", fields[7]});
    const QByteArray composed = kelmo::composeMessage(headers, message.text, attachments, "=_fuzz");
    checkComposed(composed, message.text, fields[7], withAttachment);

    QList<QByteArray> recipients;
    for (const QString& address : envelope.recipients())
        recipients.append(address.toUtf8());
    kelmo::SmtpDialogue dialogue(envelope.from.toUtf8(), recipients, composed);
    dialogue.start();
    dialogue.receive(fields[8]);
    // The message never holds a line that ends the data early.
    check(!kelmo::dataSection(composed).chopped(3).contains("\r\n.\r\n"));
    return 0;
}
