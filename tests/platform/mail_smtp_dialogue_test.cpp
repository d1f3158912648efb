/*
 * Plays the mail server's side of an SMTP transaction without a network: start gives the first
 * command, and each receive takes reply bytes and returns what to send next, or nothing while a
 * reply is incomplete or the dialogue is over. Refusals and malformed replies must end in one
 * failed state with a readable error. The escaping of the message data and the texts for failed
 * transfers are checked separately.
 */
#include "platform/mail/mail_errors.h"
#include "platform/mail/smtp_dialogue.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

SmtpDialogue dialogue() {
    // The message has a line with a leading dot and no final line break, so the DATA step has to
    // double the one and add the other.
    return SmtpDialogue("me@x.org", {"a@x.org", "b@x.org"}, "Subject: s\r\n\r\n.dot\r\nend");
}

TEST(MailSmtpDialogue, ATransactionGoesCommandByCommand) {
    SmtpDialogue smtp = dialogue();
    EXPECT_EQ(smtp.start(), "MAIL FROM:<me@x.org>\r\n");
    EXPECT_EQ(smtp.receive("250 OK\r\n"), "RCPT TO:<a@x.org>\r\n");
    // Replies may come in pieces and on several lines.
    EXPECT_EQ(smtp.receive("250-first"), "");
    // The hyphen in "250-" announces further lines. "250 las" would be the last one, but without
    // its line end the reply is still incomplete.
    EXPECT_EQ(smtp.receive(" line\r\n250 las"), "");
    EXPECT_EQ(smtp.receive("t\r\n"), "RCPT TO:<b@x.org>\r\n");
    // A 251 counts as acceptance just like 250, and a bare LF also ends a reply line.
    EXPECT_EQ(smtp.receive("251 forwarded\n"), "DATA\r\n");
    EXPECT_EQ(smtp.receive("354 go on\r\n"), "Subject: s\r\n\r\n..dot\r\nend\r\n.\r\n");
    EXPECT_EQ(smtp.state(), SmtpDialogue::State::Sending);
    EXPECT_EQ(smtp.receive("250 queued\r\n"), "QUIT\r\n");
    // The message counts as accepted once the reply to the data arrives; finished waits for the
    // answer to QUIT.
    EXPECT_EQ(smtp.state(), SmtpDialogue::State::Accepted);
    EXPECT_FALSE(smtp.finished());
    EXPECT_EQ(smtp.receive("221 bye\r\n"), "");
    EXPECT_TRUE(smtp.finished());
}

TEST(MailSmtpDialogue, ARefusalEndsTheTransactionWithTheServersWords) {
    // The position of the refusing reply selects the text: the first answers the sender, the next
    // two the recipients in order, the later ones the message. Lines of one reply are joined with
    // a blank, and the escape character also becomes a blank. The 5000 digits show that an unended
    // line is given up.
    const struct {
        QList<QByteArray> replies;
        QString error;
    } cases[] = {
        {{"550 5.7.1 Sender rejected\r\n"},
         "The mail server refused the sender me@x.org: 550 5.7.1 Sender rejected"},
        {{"250 OK\r\n", "550-5.1.1 No such\r\n550 5.1.1 user\r\n"},
         "The mail server refused the recipient a@x.org: 550-5.1.1 No such 550 5.1.1 user"},
        {{"250 OK\r\n", "250 OK\r\n", "452 full\r\n"},
         "The mail server refused the recipient b@x.org: 452 full"},
        {{"250 OK\r\n", "250 OK\r\n", "250 OK\r\n", "503 no\r\n"},
         "The mail server refused the message: 503 no"},
        {{"250 OK\r\n", "250 OK\r\n", "250 OK\r\n", "354 go\r\n", "554 spam\x1b[0m\r\n"},
         "The mail server refused the message: 554 spam [0m"},
        {{"hello\r\n"}, "The mail server sent an invalid reply: hello"},
        {{QByteArray(5000, '2')}, "The mail server sent a line without end"},
    };
    for (const auto& c : cases) {
        SmtpDialogue smtp = dialogue();
        smtp.start();
        for (const QByteArray& reply : c.replies)
            smtp.receive(reply);
        EXPECT_EQ(smtp.state(), SmtpDialogue::State::Failed);
        EXPECT_EQ(smtp.error(), c.error);
        EXPECT_EQ(smtp.receive("250 OK\r\n"), "") << "nothing more after a failure";
    }
}

TEST(MailSmtpDialogue, TheDataSectionDoublesLeadingDotsAndEndsWithADot) {
    // A break is added before the final dot unless the data already ends with one, so ".\r\n"
    // gains only the doubled dot and the terminator.
    EXPECT_EQ(dataSection(""), "\r\n.\r\n");
    EXPECT_EQ(dataSection(".\r\n"), "..\r\n.\r\n");
    EXPECT_EQ(dataSection("a\r\n.\r\nb.c\r\n"), "a\r\n..\r\nb.c\r\n.\r\n");
}

TEST(MailErrors, SocketFailuresReadAsTheProgramsKnownTexts) {
    // For a failed connect the system's error number decides the text and the detail is ignored. A
    // failed encryption start appends the detail, and a code without a text of its own falls back
    // to curl's wording.
    const struct {
        CURLcode code;
        long osError;
        QString detail;
        QString text;
    } cases[] = {
        {CURLE_COULDNT_CONNECT, ENETUNREACH, "Failed to connect", "No route to mail server"},
        {CURLE_COULDNT_CONNECT, EHOSTUNREACH, "", "No route to mail server"},
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, "", "10061: Connection refused"},
        {CURLE_COULDNT_CONNECT, ETIMEDOUT, "", "10060: Connection timed out"},
        {CURLE_OPERATION_TIMEDOUT, 0, "after 30000 ms", "10060: Connection timed out"},
        {CURLE_COULDNT_RESOLVE_HOST, 0, "Could not resolve", "11001: Host not found"},
        {CURLE_USE_SSL_FAILED, 0, "STARTTLS not supported.",
         "The mail server offers no encrypted connection: STARTTLS not supported."},
        {CURLE_LOGIN_DENIED, 0, "", QString::fromUtf8(curl_easy_strerror(CURLE_LOGIN_DENIED))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transferErrorText(c.code, c.osError, c.detail), c.text) << c.code;
}

} // namespace
} // namespace kelmo
