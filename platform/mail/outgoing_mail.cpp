/*
 * Turns a mail into the envelope addresses and message bytes that a mail transaction needs. The
 * fields are checked first, then each attachment is read whole into memory, and only then are the
 * headers, message id and boundary put together, so a refused field stops the work before an
 * attachment is read. The first failure ends it with the reason in the caller's error string,
 * which is not touched on success.
 */
#include "platform/mail/outgoing_mail.h"

#include "platform/mail/mime_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>

namespace kelmo {
namespace {

// Gives two hex digits per byte, so 16 bytes become 32 characters that a message id or a boundary
// may hold.
QByteArray randomHex(int bytes) {
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return random.toHex();
}

// The sender's domain names the message, when it is a plain host name.
QByteArray messageId(const QString& from) {
    // Without an @, lastIndexOf gives -1 and the whole text is taken as the domain.
    QByteArray domain = from.mid(from.lastIndexOf(u'@') + 1).toUtf8();
    const bool plain = !domain.isEmpty() && std::all_of(domain.begin(), domain.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    return randomHex(16) + '@' + (plain ? domain : QByteArray("kelmo.invalid"));
}

std::optional<MailAttachment> readAttachment(const QString& path, QString& error) {
    const QFileInfo info(path);
    QFile file(path);
    // Only regular files: a device or a pipe would never end.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot attach %1: %2")
                    .arg(path, info.exists() ? info.isFile() ? file.errorString()
                                                             : QStringLiteral("not a regular file")
                                             : QStringLiteral("no such file"));
        return std::nullopt;
    }
    MailAttachment attachment;
    attachment.fileName = info.fileName();
    // The type comes from the file name alone; the contents are not looked at.
    attachment.contentType =
        QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name().toLatin1();
    attachment.bytes = file.readAll();
    // readAll reports no failure: a read that breaks off just gives fewer bytes, so the error
    // state decides.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot attach %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return attachment;
}

QList<QByteArray> utf8(const QStringList& addresses) {
    QList<QByteArray> bytes;
    for (const QString& address : addresses)
        bytes.append(address.toUtf8());
    return bytes;
}

} // namespace

std::optional<OutgoingMail> prepareMail(const MailMessage& message, QString& error) {
    const MailEnvelope envelope = checkMessage(message);
    if (!envelope.error.isEmpty()) {
        error = envelope.error;
        return std::nullopt;
    }
    QList<MailAttachment> attachments;
    for (const QString& path : message.attachments) {
        std::optional<MailAttachment> attachment = readAttachment(path, error);
        if (!attachment)
            return std::nullopt;
        attachments.append(std::move(*attachment));
    }
    const MimeHeaders headers{envelope.from,
                              envelope.to,
                              envelope.cc,
                              message.subject,
                              QDateTime::currentDateTime(),
                              messageId(envelope.from)};
    // The boundary is new for each message: 12 random bytes give 24 hex digits, 32 characters with
    // the prefix.
    return OutgoingMail{
        envelope.from.toUtf8(), utf8(envelope.recipients()),
        composeMessage(headers, message.text, attachments, "=_kelmo_" + randomHex(12))};
}

} // namespace kelmo
