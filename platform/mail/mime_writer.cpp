/*
 * Builds a complete e-mail as bytes: headers, the text in quoted-printable and, if there are any,
 * attachments in Base64 between boundary lines. composeMessage() puts the pieces in order; the
 * other functions each encode one kind of value and share nothing but the length limits. Long
 * subjects become several encoded words and long file names numbered pieces, so that lines can be
 * folded. Date, Message-ID and boundary come from the caller.
 */
#include "platform/mail/mime_writer.h"

#include <algorithm>
#include <cstring>

namespace kelmo {
namespace {

constexpr qsizetype kLineLimit = 76;
// 42 bytes make 56 Base64 characters: with "=?UTF-8?B?", "?=" and the longest
// header name in front, a word still fits on its line.
constexpr qsizetype kBytesPerWord = 42;
// After "Subject: " a plain text of 66 characters ends at column 75, within kLineLimit.
constexpr qsizetype kPlainHeaderLimit = 66;
// A continuation line adds a space, a name such as "filename*0*=" and ";" to its piece: 1 + 12 +
// 54 + 1 = 68 characters.
constexpr qsizetype kParameterChunk = 54;

const QByteArray kCrLf = "\r\n";

bool isPrintableAscii(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

QByteArray encodedWord(const QByteArray& utf8) {
    return "=?UTF-8?B?" + utf8.toBase64() + "?=";
}

// The value goes in as it is, so callers encode and fold it beforehand.
QByteArray header(const char* name, const QByteArray& value) {
    return QByteArray(name) + ": " + value + kCrLf;
}

QByteArray addressHeader(const char* name, const QStringList& addresses) {
    // An empty group is a valid address list that names nobody, for messages with no address in
    // To.
    if (addresses.isEmpty())
        return header(name, "undisclosed-recipients:;");
    QByteArray value;
    // The 2 counts the ": " that header() adds.
    qsizetype lineLength = qstrlen(name) + 2;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        QByteArray address = addresses[i].toUtf8();
        if (i + 1 < addresses.size())
            address += ',';
        if (i > 0) {
            // Folds between addresses and never inside one, so a very long address may pass the
            // limit. After "To: " and 41 bytes the line holds 45; 40 more would make 86 with the
            // space, so they start a new line.
            if (lineLength + 1 + address.size() > kLineLimit) {
                value += "\r\n";
                lineLength = 0;
            }
            value += ' ';
            ++lineLength;
        }
        value += address;
        lineLength += address.size();
    }
    return header(name, value);
}

bool isAttributeChar(char c) {
    // strchr also finds the terminating zero, so a zero byte is ruled out first. "%", "'" and "*"
    // are left out because the encoded form uses them as its own marks.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("!#$&+-.^_`|~", c) != nullptr);
}

// A file name as a header parameter: quoted when it is short printable ASCII,
// else percent-encoded UTF-8 in continuation pieces that fold onto lines of
// their own.
QByteArray parameter(const char* name, const QString& value) {
    // At most 60 characters: with the fold's space, filename= and two quotes the line has 72.
    const bool plain = value.size() <= kPlainHeaderLimit - 6 &&
                       std::all_of(value.begin(), value.end(), [](QChar c) {
                           // A quote or backslash would need escaping inside the quotes, so such
                           // names take the encoded form.
                           return isPrintableAscii(c) && c != u'"' && c != u'\\';
                       });
    if (plain)
        return QByteArray(name) + "=\"" + value.toLatin1() + '"';
    // Only the first piece names the character set; the language between the quotes stays empty.
    // "ä.txt" gives UTF-8''%C3%A4.txt.
    QList<QByteArray> pieces{"UTF-8''"};
    for (const char c : value.toUtf8()) {
        const QByteArray encoded =
            isAttributeChar(c) ? QByteArray(1, c) : '%' + QByteArray(1, c).toHex().toUpper();
        // Checked before adding, so a "%C3" is never cut between two pieces.
        if (pieces.back().size() + encoded.size() > kParameterChunk)
            pieces.append(QByteArray());
        pieces.back() += encoded;
    }
    // A single piece carries no number: filename*=. Several are numbered from 0, and readers join
    // them in that order.
    if (pieces.size() == 1)
        return QByteArray(name) + "*=" + pieces.front();
    QByteArray joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            joined += ";\r\n ";
        joined += name + ('*' + QByteArray::number(i)) + "*=" + pieces[i];
    }
    return joined;
}

QByteArray safeContentType(const QByteArray& type) {
    // Accepts a bare type such as "image/png". One with parameters, blanks or line breaks is
    // replaced, so it cannot add anything to the header.
    const bool token = type.count('/') == 1 && !type.startsWith('/') && !type.endsWith('/') &&
                       std::all_of(type.begin(), type.end(),
                                   [](char c) { return c == '/' || isAttributeChar(c); });
    return token ? type : QByteArray("application/octet-stream");
}

QByteArray textPartHeaders() {
    return header("Content-Type", "text/plain; charset=UTF-8") +
           header("Content-Transfer-Encoding", "quoted-printable");
}

QByteArray attachmentPart(const MailAttachment& attachment) {
    // The name is given twice, for readers that look only at Content-Type and for those that
    // follow Content-Disposition. The lone line break before the data is the blank line that ends
    // the part's headers.
    return header("Content-Type", safeContentType(attachment.contentType) + ";\r\n " +
                                      parameter("name", attachment.fileName)) +
           header("Content-Transfer-Encoding", "base64") +
           header("Content-Disposition",
                  "attachment;\r\n " + parameter("filename", attachment.fileName)) +
           kCrLf + base64Lines(attachment.bytes);
}

} // namespace

QByteArray encodeHeaderText(const QString& text) {
    // Text with "=?" is encoded even when plain, since a reader could take it for an encoded word.
    // A line break is not printable ASCII, so it ends up inside Base64 and never breaks the
    // header.
    const bool plain = text.size() <= kPlainHeaderLimit && !text.contains(u"=?") &&
                       std::all_of(text.begin(), text.end(), isPrintableAscii);
    if (plain)
        return text.toLatin1();
    QByteArray encoded;
    QByteArray word;
    // Goes by whole code points, as each word must decode by itself. Thirty "é" are 60 bytes: 21
    // of them fill the first word with 42, and the other 9 go into a second.
    for (const char32_t c : text.toUcs4()) { // a lone surrogate reads as U+FFFD
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        if (word.size() + bytes.size() > kBytesPerWord) {
            encoded += encodedWord(word) + "\r\n ";
            word.clear();
        }
        word += bytes;
    }
    if (!word.isEmpty())
        encoded += encodedWord(word);
    return encoded;
}

QByteArray quotedPrintable(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r' || c == '\n') {
            // CR LF, a lone CR and a lone LF each become one CR LF.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            out += kCrLf;
            lineLength = 0;
            continue;
        }
        // A blank at the end of a line could be stripped on the way, so it is encoded: "a " before
        // a line break becomes "a=20".
        const bool atLineEnd = i + 1 == utf8.size() || utf8[i + 1] == '\r' || utf8[i + 1] == '\n';
        const auto byte = static_cast<unsigned char>(c);
        const bool literal =
            (byte >= 33 && byte <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
        // A leading dot is encoded too, so that no line of the body reads as
        // the end of the SMTP data even to a client that does not escape it.
        const QByteArray encoded = literal && !(c == '.' && lineLength == 0)
                                       ? QByteArray(1, c)
                                       : '=' + QByteArray(1, c).toHex().toUpper();
        // Stops at 75 to leave room for the "=" of the soft break, which readers remove together
        // with the line break. An "=XX" is never split.
        if (lineLength + encoded.size() > kLineLimit - 1) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += encoded;
        lineLength += encoded.size();
    }
    return out;
}

QByteArray base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    // 57 bytes fill a line of 76: 100 bytes make 136 characters, in lines of 76 and 60. There is
    // no line break after the last line, because the delimiter that follows begins with one.
    for (qsizetype at = 0; at < encoded.size(); at += kLineLimit) {
        if (at > 0)
            out += kCrLf;
        out += encoded.mid(at, kLineLimit);
    }
    return out;
}

QByteArray composeMessage(const MimeHeaders& headers, const QString& text,
                          const QList<MailAttachment>& attachments, const QByteArray& boundary) {
    QByteArray message = header("Date", headers.date.toString(Qt::RFC2822Date).toLatin1()) +
                         header("From", headers.from.toUtf8()) + addressHeader("To", headers.to);
    if (!headers.cc.isEmpty())
        message += addressHeader("Cc", headers.cc);
    message += header("Subject", encodeHeaderText(headers.subject)) +
               header("Message-ID", '<' + headers.messageId + '>') + header("MIME-Version", "1.0");
    // Without attachments the text's headers belong to the message itself and no boundary is used.
    if (attachments.isEmpty())
        return message + textPartHeaders() + kCrLf + quotedPrintable(text) + kCrLf;

    // The leading line break belongs to the delimiter and not to the part before it, so a part's
    // content ends exactly where its bytes do. The boundary must be one that no line of the text
    // starts with after "--".
    const QByteArray delimiter = "\r\n--" + boundary;
    // The sentence before the first delimiter is seen only in programs that do not understand
    // multipart messages.
    message += header("Content-Type", "multipart/mixed;\r\n boundary=\"" + boundary + '"') + kCrLf +
               "This is a message with attachments in MIME format." + delimiter + kCrLf +
               textPartHeaders() + kCrLf + quotedPrintable(text);
    for (const MailAttachment& attachment : attachments)
        message += delimiter + kCrLf + attachmentPart(attachment);
    // The "--" after the boundary marks the end of the last part.
    return message + delimiter + "--" + kCrLf;
}

} // namespace kelmo
