/*
 * Checks how the fields of a message turn into an SMTP envelope or an error text, without a server
 * or an event loop. parseAddressList() splits one address field and puts the field name it is
 * given into its error, subjectError() judges a subject, and checkMessage() covers a whole message
 * and returns the envelope. An empty error means accepted. The texts are compared in full, so a
 * change of wording has to be made here too.
 */
#include "platform/mail/mail_message.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

// Blanks around an entry are trimmed and entries left empty are dropped, so " , " is a valid field
// with no addresses. That a message has no recipient at all is for checkMessage() to report.
TEST(MailMessage, AddressFieldsSplitAtCommasAndSkipEmptyEntries) {
    const struct {
        QString field;
        QStringList addresses;
    } cases[] = {
        {"", {}},
        {"a@x.org", {"a@x.org"}},
        {"a@x.org,b@y.org,", {"a@x.org", "b@y.org"}},
        {",,a@x.org,,", {"a@x.org"}},
        {"a@x.org, b@y.org ,  c@z.org", {"a@x.org", "b@y.org", "c@z.org"}},
        {" , ", {}},
        {"j\u00fcrgen@m\u00fcller.de", {"j\u00fcrgen@m\u00fcller.de"}},
    };
    for (const auto& c : cases) {
        const AddressList list = parseAddressList(c.field, "To");
        EXPECT_TRUE(list.error.isEmpty()) << c.field.toStdString();
        EXPECT_EQ(list.addresses, c.addresses) << c.field.toStdString();
    }
}

TEST(MailMessage, AnAddressWithABlankAngleBracketOrControlCharacterRefusesItsField) {
    const struct {
        QString field;
        QString error;
    } cases[] = {
        {"a@x.org,John Doe@x.org", "Invalid e-mail address in Cc: \"John Doe@x.org\""},
        {"<a@x.org>", "Invalid e-mail address in Cc: \"<a@x.org>\""},
        {"a@x.org>", "Invalid e-mail address in Cc: \"a@x.org>\""},
        {"a@x.org\u00a0b", "Invalid e-mail address in Cc: \"a@x.org\u00a0b\""},
        // A control character is never repeated into the result.
        {"a@x.org\r\nRCPT TO:<evil@x.org>", "Invalid e-mail address in Cc"},
        {"a@x.org\n", "Invalid e-mail address in Cc"},
        {"a@x.org\t", "Invalid e-mail address in Cc"},
        {QString("a@x.org") + QChar(0) + "b", "Invalid e-mail address in Cc"},
        {"a@x.org\u0085", "Invalid e-mail address in Cc"},
        {"a\x7f@x.org", "Invalid e-mail address in Cc"},
    };
    for (const auto& c : cases) {
        const AddressList list = parseAddressList(c.field, "Cc");
        EXPECT_EQ(list.error, c.error) << c.field.toStdString();
        EXPECT_TRUE(list.addresses.isEmpty()) << c.field.toStdString();
    }
}

TEST(MailMessage, SubjectsWithControlCharactersAreRefused) {
    EXPECT_EQ(subjectError(""), "");
    // Angle brackets, refused in an address, are fine in a subject.
    EXPECT_EQ(subjectError("Meeting <today> at 10, \u00e9t\u00e9 \u2603"), "");
    for (const QString& subject : {QString("Hi\r\nBcc: evil@x.org"), QString("Hi\n"),
                                   QString("Hi\r"), QString("Tab\there"), QString("\x1b[1m")}) {
        EXPECT_EQ(subjectError(subject),
                  "Invalid Subject: it holds a line break or another control character")
            << subject.toStdString();
    }
}

TEST(MailMessage, CheckingAMessageNamesTheFirstFieldThatFails) {
    MailMessage good{"me@x.org", "a@x.org,", "b@x.org", "c@x.org", "Subject", "Text", {}};
    const MailEnvelope envelope = checkMessage(good);
    EXPECT_EQ(envelope.error, "");
    EXPECT_EQ(envelope.from, "me@x.org");
    // The envelope lists To, Cc and Bcc in that order, without an entry for the comma that ends
    // To.
    EXPECT_EQ(envelope.recipients(), QStringList({"a@x.org", "b@x.org", "c@x.org"}));

    const struct {
        void (*change)(MailMessage&);
        QString error;
    } cases[] = {
        {[](MailMessage& m) { m.from = ""; }, "No sender address in From"},
        {[](MailMessage& m) { m.from = "a@x.org,b@x.org"; },
         "Invalid e-mail address in From: more than one"},
        {[](MailMessage& m) { m.from = "me@x.org\r\n"; }, "Invalid e-mail address in From"},
        {[](MailMessage& m) { m.to = "a b"; }, "Invalid e-mail address in To: \"a b\""},
        {[](MailMessage& m) { m.bcc = "x\ny"; }, "Invalid e-mail address in Bcc"},
        {[](MailMessage& m) { m.to = m.cc = m.bcc = ", ,"; },
         "No recipient address in To, Cc or Bcc"},
        {[](MailMessage& m) { m.subject = "a\r\nb"; },
         "Invalid Subject: it holds a line break or another control character"},
    };
    for (const auto& c : cases) {
        // Each case changes a fresh copy of the valid message, so the error can only come from its
        // own change.
        MailMessage message = good;
        c.change(message);
        EXPECT_EQ(checkMessage(message).error, c.error);
    }
    // Bcc alone is enough of a recipient.
    MailMessage bccOnly = good;
    bccOnly.to = bccOnly.cc = "";
    EXPECT_EQ(checkMessage(bccOnly).error, "");
}

} // namespace
} // namespace kelmo
