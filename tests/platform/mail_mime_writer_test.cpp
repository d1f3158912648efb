/*
 * Checks the mail writer in two ways: output with a fixed form is compared byte for byte, and
 * longer output is decoded again by the small readers below, so content and line limits are held
 * while the exact folding stays free. The header, quoted-printable and base64 encoders are tried
 * alone first. The fixture then passes one set of headers through composeMessage, where their
 * results meet in a whole message.
 */
#include "platform/mail/mime_writer.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Reads encoded-words back the way a mail reader does.
QString decodeHeader(const QByteArray& value) {
    // Only the base64 payload is captured. Folds and blanks between two words match nothing and so
    // drop out of the result.
    static const QRegularExpression word(R"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)");
    if (!value.startsWith("=?"))
        return QString::fromLatin1(value);
    // The bytes of all words are joined before the UTF-8 step, so a character whose bytes were
    // split over two words would still come out whole here.
    QByteArray utf8;
    auto matches = word.globalMatch(QString::fromLatin1(value));
    while (matches.hasNext())
        utf8 += QByteArray::fromBase64(matches.next().captured(1).toLatin1());
    return QString::fromUtf8(utf8);
}

// An '=' before CRLF is a soft break and vanishes; before two hex digits it stands for one byte.
// In "a=3Db" the '=' at 1 takes "3D", i moves to 3, and the loop's own step lands on 'b'.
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

TEST(MailMimeWriter, HeaderTextStaysPlainOnlyWhenShortPrintableAscii) {
    EXPECT_EQ(encodeHeaderText(""), "");
    EXPECT_EQ(encodeHeaderText("Dentist at 10:30 (bring card)"), "Dentist at 10:30 (bring card)");
    // Each text needs encoding for a different reason: characters beyond ASCII, length alone, a
    // look-alike of an encoded-word, a line break, and 400 bytes of UTF-8 that cannot fit one
    // line.
    const QString texts[] = {
        "R\u00e9union \u00e9t\u00e9 \u2014 \u65e5\u672c\u8a9e \U0001F600",
        QString(80, u'x'),
        "looks =?like?= a word",
        "line\r\nBcc: evil@x.org",
        QString(200, QChar(0x00e9)),
    };
    for (const QString& text : texts) {
        const QByteArray encoded = encodeHeaderText(text);
        EXPECT_TRUE(encoded.startsWith("=?UTF-8?B?")) << encoded.toStdString();
        EXPECT_EQ(decodeHeader(encoded), text);
        // Within 78 characters also on the first line, after "Subject: ".
        qsizetype room = 78 - 9;
        for (const QByteArray& line : QByteArray(encoded).replace("\r\n", "\n").split('\n')) {
            EXPECT_LE(line.size(), room) << encoded.toStdString();
            room = 78;
        }
        // Each CR has to begin a fold, CRLF and a blank. A break without the blank would start a
        // new header line.
        EXPECT_EQ(encoded.count('\r'), encoded.count("\r\n "));
    }
}

TEST(MailMimeWriter, QuotedPrintableKeepsTextExactAndLinesShort) {
    // Blanks and tabs are escaped only at the end of a line, and dots only at its start. CRLF, CR
    // and LF each become a single CRLF, so an existing CRLF must not be doubled.
    const struct {
        QString text;
        QByteArray encoded;
    } cases[] = {
        {"plain text", "plain text"},
        {"a=b", "a=3Db"},
        {"\u00e9", "=C3=A9"},
        {"trailing \nblank", "trailing=20\r\nblank"},
        {"tab\t", "tab=09"},
        {"one\r\ntwo\rthree\nfour", "one\r\ntwo\r\nthree\r\nfour"},
        {".\n.hidden", "=2E\r\n=2Ehidden"},
        {QString("nul") + QChar(0), "nul=00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedPrintable(c.text), c.encoded) << c.text.toStdString();

    // The 300 umlauts are 600 bytes and take 1800 characters once escaped. With the equals signs
    // and the unescaped run of letters, soft breaks are needed among both escapes and plain text.
    const QString longText =
        QString(300, u'\u00fc') + " " + QString(300, u'=') + "\n" + QString(200, u'a');
    const QByteArray encoded = quotedPrintable(longText);
    for (const QByteArray& line : encoded.split('\n'))
        EXPECT_LE(line.size(), 77); // 76 and the CR
    QString expected = longText;
    expected.replace("\n", "\r\n");
    EXPECT_EQ(QString::fromUtf8(decodeQuotedPrintable(encoded)), expected);
}

TEST(MailMimeWriter, Base64LinesAreOfSeventySixCharacters) {
    EXPECT_EQ(base64Lines(""), "");
    QByteArray bytes;
    // 1000 bytes give 1336 base64 characters: 17 full lines of 76 and a last one of 44, which the
    // loop over the parts leaves out.
    for (int i = 0; i < 1000; ++i)
        bytes += char(i * 31);
    const QByteArray encoded = base64Lines(bytes);
    const QList<QByteArray> parts = encoded.split('\n');
    // This also catches short lines: left(76) of a shorter part would already include its CR, and
    // the added one would make the two sides differ.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        EXPECT_EQ(parts[i], parts[i].left(76) + "\r");
    EXPECT_FALSE(encoded.endsWith("\r\n"));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(encoded).replace("\r\n", "")), bytes);
}

class MailMimeMessage : public testing::Test {
protected:
    // The fixed offset of 3600 seconds shows as +0100 in the Date line whatever the zone of the
    // machine. Each test gets a fixture of its own, so changes to the headers stay within that
    // test.
    MimeHeaders headers{"me@x.org",
                        {"a@x.org", "b@x.org"},
                        {},
                        "Reminder",
                        QDateTime(QDate(2024, 3, 5), QTime(9, 30), QTimeZone(3600)),
                        "id1@x.org"};
};

TEST_F(MailMimeMessage, APlainMessageHasTheHeadersAndNoBccOrContentOfAttachments) {
    // Without attachments the boundary goes unused. The body ends with a CRLF although the text
    // has none.
    const QByteArray message = composeMessage(headers, "Hello\nworld", {}, "=_b");
    EXPECT_EQ(message, "Date: 05 Mar 2024 09:30:00 +0100\r\n"
                       "From: me@x.org\r\n"
                       "To: a@x.org, b@x.org\r\n"
                       "Subject: Reminder\r\n"
                       "Message-ID: <id1@x.org>\r\n"
                       "MIME-Version: 1.0\r\n"
                       "Content-Type: text/plain; charset=UTF-8\r\n"
                       "Content-Transfer-Encoding: quoted-printable\r\n"
                       "\r\n"
                       "Hello\r\nworld\r\n");
}

TEST_F(MailMimeMessage, RecipientsFoldOntoShortLinesAndAnEmptyToIsNamedUndisclosed) {
    headers.to.clear();
    // Twelve addresses with their separators take about 250 characters, so the header cannot stay
    // on one line.
    for (int i = 0; i < 12; ++i)
        headers.cc.append(QStringLiteral("person%1@example.org").arg(i));
    const QByteArray message = composeMessage(headers, "", {}, "=_b");
    EXPECT_TRUE(message.contains("\r\nTo: undisclosed-recipients:;\r\n"));
    // The 2 steps over the CRLF before "Cc". The slice runs up to the Subject header, so it relies
    // on Subject coming directly after Cc.
    const qsizetype cc = message.indexOf("\r\nCc: ") + 2;
    const QByteArray ccHeader = message.mid(cc, message.indexOf("\r\nSubject:") - cc);
    for (const QByteArray& line : ccHeader.split('\n'))
        EXPECT_LE(line.size(), 77);
    EXPECT_EQ(QByteArray(ccHeader).replace("\r\n", "").count(','), 11);
    EXPECT_FALSE(message.contains("Bcc"));
}

TEST_F(MailMimeMessage, AttachmentsFollowTheTextInOrderInBase64Parts) {
    // The explicit length 7 keeps the bytes after the NUL. The second attachment combines a long
    // name with quotes and an umlaut, a type containing a line break, and empty content.
    const QList<MailAttachment> attachments{
        {"plan.pdf", "application/pdf", QByteArray("%PDF\0\x01\x02", 7)},
        {QString("\u00fcbersicht \"Q1\" ") + QString(60, u'x') + ".txt", "bad type\r\nX: y", ""},
    };
    const QByteArray message = composeMessage(headers, "See attached.", attachments, "=_b");
    const QByteArray tail = message.mid(message.indexOf("Content-Type: multipart/mixed"));
    EXPECT_TRUE(tail.startsWith("Content-Type: multipart/mixed;\r\n boundary=\"=_b\"\r\n\r\n"));
    const QList<QByteArray> parts = tail.split('\n');
    QList<QByteArray> delimiters;
    for (const QByteArray& line : parts) {
        if (line.startsWith("--=_b"))
            delimiters.append(line);
        EXPECT_LE(line.size(), 78) << line.toStdString();
    }
    // The text and two attachments open three parts; the closing delimiter has two more dashes.
    EXPECT_EQ(delimiters, QList<QByteArray>({"--=_b\r", "--=_b\r", "--=_b\r", "--=_b--\r"}));
    const qsizetype pdf = message.indexOf("name=\"plan.pdf\"");
    // A long name is continued in numbered, percent-encoded sections: %C3%BC is the umlaut, %20 a
    // blank and %22 a quote.
    const qsizetype second = message.indexOf("name*0*=UTF-8''%C3%BCbersicht%20%22Q1%22%20");
    EXPECT_LT(message.indexOf("See attached."), pdf);
    EXPECT_LT(pdf, second);
    EXPECT_TRUE(message.contains("Content-Type: application/pdf;\r\n name=\"plan.pdf\"\r\n"
                                 "Content-Transfer-Encoding: base64\r\n"
                                 "Content-Disposition: attachment;\r\n filename=\"plan.pdf\"\r\n"
                                 "\r\n" +
                                 QByteArray("%PDF\0\x01\x02", 7).toBase64() + "\r\n--=_b"));
    // A content type that is not a plain type/subtype falls back to bytes.
    EXPECT_TRUE(message.contains("Content-Type: application/octet-stream;\r\n name*0*="));
    EXPECT_FALSE(message.contains("X: y"));
}

} // namespace
} // namespace kelmo
