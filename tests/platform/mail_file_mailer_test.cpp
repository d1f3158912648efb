// The mailer against a real SMTP server on loopback (tests/support): what
// arrives, what is refused before anything is sent, and how failures read.
#include "platform/mail/file_mailer.h"
#include "tests/support/private_network.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/wait_until.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using test::SmtpServerOptions;
using test::SmtpTestServer;

// What the finished signal last reported. results counts the signals since the last reset, so a
// test can tell silence from one result and one result from two.
struct Result {
    bool done = false;
    bool sent = false;
    QString error;
    int results = 0;
};

class MailFileMailer : public testing::Test {
protected:
    // Connects once for the life of the fixture. Tests therefore change the settings of this one
    // mailer, and each signal lands in result.
    MailFileMailer() {
        QObject::connect(&mailer, &FileMailer::finished, [this](bool sent, const QString& error) {
            result.done = true;
            result.sent = sent;
            result.error = error;
            ++result.results;
        });
    }

    // Points the mailer at a test server and trusts that server's CA file. User, password and the
    // encryption rule are carried over from the current settings, so this and setUser() may be
    // called in either order.
    void useServer(const SmtpTestServer& server) {
        ASSERT_EQ(server.error(), "");
        MailServerSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.port();
        settings.caFile = server.caFile();
        settings.user = mailer.server().user;
        settings.password = mailer.server().password;
        settings.requireEncryption = mailer.server().requireEncryption;
        mailer.setServer(settings);
    }

    // Starts from the current settings, so host, port and CA file stay. Encryption is required
    // unless the test passes false.
    void setUser(const QString& user, const QString& password, bool requireEncryption = true) {
        MailServerSettings settings = mailer.server();
        settings.user = user;
        settings.password = password;
        settings.requireEncryption = requireEncryption;
        mailer.setServer(settings);
    }

    // Runs one sending to its end. The result is cleared first so that an earlier signal can't
    // pass for this one, and waitUntil() then runs the event loop that delivers it. The timeout
    // only bounds the test; the mailer's own limits come from setLimits() and setDeadline(). The
    // mailer must be idle on entry, because it refuses a second sending while one is running.
    Result send(const MailMessage& message, int timeoutMs = 20000) {
        result = {};
        EXPECT_TRUE(mailer.send(message));
        EXPECT_FALSE(result.done) << "the result comes from the event loop, never from send()";
        EXPECT_TRUE(test::waitUntil([this] { return result.done; }, timeoutMs));
        EXPECT_FALSE(mailer.busy());
        return result;
    }

    // The file closes when this function returns, so its bytes are written out before the mailer
    // reads them. It lives in the fixture's temporary directory and goes away with it.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // In order: sender, To, Cc, Bcc, subject, text and attachments. Each call builds a new
    // message, so a test may change its copy freely.
    static MailMessage simpleMessage() {
        return {"me@kelmo.test", "a@kelmo.test", "", "", "Reminder", "Text", {}};
    }

    FileMailer mailer;
    Result result;
    QTemporaryDir files;
};

// Everything but host and port keeps its default, so passing this to setServer() also drops a user
// or CA file set before.
MailServerSettings at(const QString& host, int port) {
    MailServerSettings settings;
    settings.host = host;
    settings.port = port;
    return settings;
}

// bounded(256) yields 0 to 255, so NUL, line breaks and bytes above 127 can all occur in an
// attachment, at different places in each run.
QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A value that is not an array gives an empty list, as toArray() does.
QStringList strings(const QJsonValue& array) {
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list.append(value.toString());
    return list;
}

TEST_F(MailFileMailer, AMessageArrivesWholeAfterStartTlsAndAuthentication) {
    // The umlaut and the blank in the password make the login fail if either is lost or encoded
    // differently on the way.
    SmtpTestServer server(SmtpServerOptions().withUser("kelmo", "p\u00e4ss w0rd"));
    useServer(server);
    setUser("kelmo", "p\u00e4ss w0rd");
    const QByteArray pdf = randomBytes(300 * 1024);
    // The length is given because the text holds a NUL, where a plain C string would end: 10 bytes
    // for the first line, 3 for the dot line, 11 for the third, then 2 more make 26. A line with
    // just a dot would end the SMTP data if it went out raw.
    const QByteArray notes = QByteArray("line one\r\n.\r\nline three\n\0\xff", 26);
    // Each part can break in its own way: characters outside Latin-1 and one outside the 16-bit
    // range, a leading dot that SMTP doubles in transit, an empty line, and 500 two-byte letters.
    // Those make a line of 1000 bytes in UTF-8, more than SMTP allows, so it must be split for
    // transport and joined again on arrival.
    const QString text = "Gr\u00fc\u00dfe aus K\u00f6ln \u2014 \u65e5\u672c\u8a9e \U0001F600\n"
                         ".a line that starts with a dot\n\n" +
                         QString(500, u'\u00e9') + "\nlast line";
    // The comma at the end of To must not become an empty recipient, and the subject is too long
    // for one header line once it is encoded, so it has to be folded without losing a character.
    MailMessage message{"me@kelmo.test",
                        "a@kelmo.test, b@kelmo.test,",
                        "c@kelmo.test",
                        "hidden@kelmo.test",
                        "R\u00e9union \u00e0 10 h \u2603 " + QString(70, u'x'),
                        text,
                        {writeFile("Pl\u00e4ne 2024.pdf", pdf), writeFile("notes.txt", notes)}};

    const Result sent = send(message);
    ASSERT_TRUE(sent.sent) << sent.error.toStdString();
    EXPECT_EQ(sent.error, "");

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject& got = messages.front();
    EXPECT_EQ(got["mail_from"].toString(), "me@kelmo.test");
    // Recipients go out in the order To, Cc, Bcc, and the hidden one is among them, since delivery
    // depends on the envelope and not on the headers.
    EXPECT_EQ(strings(got["rcpt_tos"]),
              QStringList({"a@kelmo.test", "b@kelmo.test", "c@kelmo.test", "hidden@kelmo.test"}));
    EXPECT_TRUE(got["tls"].toBool());
    EXPECT_EQ(got["login"].toString(), "kelmo");
    // Bcc is in the envelope only.
    EXPECT_FALSE(strings(got["header_names"]).contains("Bcc", Qt::CaseInsensitive));
    EXPECT_EQ(got["to"].toString(), "a@kelmo.test, b@kelmo.test");
    EXPECT_EQ(got["cc"].toString(), "c@kelmo.test");
    // Non-ASCII text survives in subject and body.
    EXPECT_EQ(got["subject"].toString(), message.subject);
    EXPECT_EQ(got["text"].toString().replace("\r\n", "\n"), text);
    // Both attachments, in order, byte for byte.
    const QJsonArray attachments = got["attachments"].toArray();
    // Must be fatal, because the lines below index both entries.
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0]["filename"].toString(), "Pl\u00e4ne 2024.pdf");
    EXPECT_EQ(attachments[0]["content_type"].toString(), "application/pdf");
    // The server reports attachment data as base64 inside JSON, so it is decoded here before the
    // bytes are compared.
    EXPECT_EQ(QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1()), pdf);
    EXPECT_EQ(attachments[1]["filename"].toString(), "notes.txt");
    EXPECT_EQ(QByteArray::fromBase64(attachments[1]["data"].toString().toLatin1()), notes);
    // A well-formed message: no defects, short lines, no bare line feeds.
    EXPECT_TRUE(got["defects"].toArray().isEmpty());
    EXPECT_LE(got["longest_line"].toInt(), 78);
    EXPECT_EQ(got["bare_line_feeds"].toInt(), 0);
    // The password went only over TLS.
    ASSERT_EQ(server.count("auth"), 1);
    // The count asserted just before keeps this loop from passing merely because no auth event was
    // found.
    for (const QJsonObject& event : server.events()) {
        if (event["event"] == "auth") {
            EXPECT_TRUE(event["tls"].toBool());
        }
    }

    // The mailer is ready again, and the next message carries only its own.
    EXPECT_TRUE(send(simpleMessage()).sent);
    ASSERT_EQ(server.messages().size(), 2);
    EXPECT_TRUE(server.messages()[1]["attachments"].toArray().isEmpty());

    // Only the password changes, so the refusal comes from the login, and the count of two
    // messages shows that nothing was delivered after it.
    setUser("kelmo", "wrong");
    const Result denied = send(simpleMessage());
    EXPECT_FALSE(denied.sent);
    EXPECT_EQ(denied.error, "Login denied");
    EXPECT_EQ(server.messages().size(), 2);
}

// The server runs only to prove that nobody connects to it. Each refusal still arrives through the
// finished signal: send() returns true even for a message that is then refused.
TEST_F(MailFileMailer, RefusedFieldsAndAttachmentsSendNothing) {
    SmtpTestServer server;
    useServer(server);
    const QString missing = files.filePath("gone.pdf");
    // change is a plain function pointer, which a lambda with captures can't convert to, so the
    // two paths are passed as arguments. The {missing} and {folder} marks in the errors are
    // replaced by the real paths when comparing.
    const struct {
        void (*change)(MailMessage&, const QString& missing, const QString& folder);
        QString error;
    } cases[] = {
        {[](MailMessage& m, const QString&, const QString&) { m.subject = "Hi\r\nBcc: x@y.z"; },
         "Invalid Subject: it holds a line break or another control character"},
        {[](MailMessage& m, const QString&, const QString&) { m.to = "a@kelmo.test\r\n"; },
         "Invalid e-mail address in To"},
        {[](MailMessage& m, const QString&, const QString&) { m.cc = "John Doe@kelmo.test"; },
         "Invalid e-mail address in Cc: \"John Doe@kelmo.test\""},
        {[](MailMessage& m, const QString&, const QString&) { m.bcc = "<x@kelmo.test>"; },
         "Invalid e-mail address in Bcc: \"<x@kelmo.test>\""},
        {[](MailMessage& m, const QString& gone, const QString&) { m.attachments = {gone}; },
         "Cannot attach {missing}: no such file"},
        {[](MailMessage& m, const QString&, const QString& folder) { m.attachments = {folder}; },
         "Cannot attach {folder}: not a regular file"},
    };
    for (const auto& c : cases) {
        MailMessage message = simpleMessage();
        c.change(message, missing, files.path());
        const Result refused = send(message);
        EXPECT_FALSE(refused.sent);
        EXPECT_EQ(refused.error.toStdString(), QString(c.error)
                                                   .replace("{missing}", missing)
                                                   .replace("{folder}", files.path())
                                                   .toStdString());
    }
    // Gives a connection that was started in spite of the refusal time to show up before the count
    // is read.
    test::runEvents(100);
    EXPECT_EQ(server.count("connect"), 0);
    EXPECT_TRUE(server.messages().isEmpty());
}

// Required means required, with a user or without one: a server (or a man
// in the middle) that offers no STARTTLS gets neither a password nor a
// message. Cleared, both go in clear.
TEST_F(MailFileMailer, WithoutStartTlsNothingGoesOutUnlessAllowed) {
    // This server takes a login in clear, so when encryption is required it is the mailer alone
    // that holds the password back.
    SmtpTestServer withUser(
        SmtpServerOptions().withoutTls().withUser("kelmo", "pw").withAuthBeforeTls());
    SmtpTestServer open(SmtpServerOptions().withoutTls());
    const struct {
        const char* what;
        const SmtpTestServer& server;
        QString user;
        bool required;
    } cases[] = {
        {"a user, encryption required", withUser, "kelmo", true},
        {"no user, encryption required", open, "", true},
        {"a user, encryption not required", withUser, "kelmo", false},
        {"no user, encryption not required", open, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share the two servers, whose counts keep growing, so each case compares with the
        // counts from before its own sending.
        const int authBefore = c.server.count("auth");
        const int mailBefore = c.server.count("mail");
        const qsizetype messagesBefore = c.server.messages().size();
        useServer(c.server);
        // Has to follow useServer(), which carries over the user and the encryption rule of the
        // previous case.
        setUser(c.user, c.user.isEmpty() ? "" : "pw", c.required);
        const Result result = send(simpleMessage());
        if (c.required) {
            EXPECT_FALSE(result.sent);
            EXPECT_EQ(result.error,
                      "The mail server offers no encrypted connection: STARTTLS not supported.");
            EXPECT_EQ(c.server.count("auth"), authBefore);
            EXPECT_EQ(c.server.count("mail"), mailBefore) << "not even the envelope";
            EXPECT_EQ(c.server.messages().size(), messagesBefore);
        } else {
            EXPECT_TRUE(result.sent) << result.error.toStdString();
            EXPECT_EQ(c.server.count("auth"), authBefore + (c.user.isEmpty() ? 0 : 1));
            // The last event belongs to the sending just accepted and shows that it really went
            // without TLS.
            EXPECT_FALSE(c.server.events().back()["tls"].toBool());
            EXPECT_EQ(c.server.messages().size(), messagesBefore + 1);
        }
    }
}

TEST_F(MailFileMailer, CertificatesAndHostNamesAreChecked) {
    for (const char* certificate : {"rogue", "othername"}) {
        SmtpTestServer server(SmtpServerOptions().withCertificate(certificate));
        useServer(server);
        const Result refused = send(simpleMessage());
        EXPECT_FALSE(refused.sent) << certificate;
        // Only the prefix and the word "certificate" are fixed here, so the rest of the error text
        // may vary.
        EXPECT_TRUE(refused.error.startsWith("SSL") && refused.error.contains("certificate"))
            << refused.error.toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

TEST_F(MailFileMailer, Port465SpeaksTlsFromTheStart) {
    // No setting asks for TLS from the start: useServer() passes on just the port, so the mailer
    // has to decide by the number 465. Being fixed, the port may be taken, and that check must
    // come before useServer(), which fails on any server error.
    SmtpTestServer server(SmtpServerOptions().withImplicitTls(465).withUser("kelmo", "pw"));
    if (server.error().contains("ERROR"))
        GTEST_SKIP() << "port 465 is not free here: " << server.error().toStdString();
    useServer(server);
    setUser("kelmo", "pw");
    const Result sent = send(simpleMessage());
    ASSERT_TRUE(sent.sent) << sent.error.toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(server.events().back()["tls"].toBool());
}

TEST_F(MailFileMailer, UnreachableServersReadAsTheKnownSocketErrors) {
    // Listening once gets a free port from the system. Closing it again leaves a port where nobody
    // answers, so the connection is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    mailer.setServer(at("127.0.0.1", closedPort));
    EXPECT_EQ(send(simpleMessage()).error, "10061: Connection refused");

    // The skip comes this late so that the refused connection above is tested on every machine.
    if (!test::privateTestAdapter())
        GTEST_SKIP() << test::privateNetworkNeeded;
    // Inside the namespace nothing routes beyond the test adapter's network.
    mailer.setServer(at("10.214.0.1", 25));
    EXPECT_EQ(send(simpleMessage()).error, "No route to mail server");
}

TEST_F(MailFileMailer, AServerThatNeverGreetsTimesOutAtTheConnectLimit) {
    SmtpTestServer server(SmtpServerOptions().neverGreeting());
    useServer(server);
    // The two limits lie far apart to show which one applies: 300 ms ends the wait for the
    // greeting well inside the 5 s allowed below, while the stall limit of 60 s would not.
    mailer.setLimits(300, 60000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(send(simpleMessage()).error, "10060: Connection timed out");
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(MailFileMailer, AServerThatStallsTimesOutAtTheStallLimit) {
    SmtpTestServer server(SmtpServerOptions().withDelay(3));
    useServer(server);
    // Now the stall limit is the short one. The bound of 2500 ms lies below the server's delay of
    // 3 s, so the sending must have ended before the server replied.
    mailer.setLimits(30000, 400);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(send(simpleMessage()).error, "10060: Connection timed out");
    EXPECT_LT(clock.elapsed(), 2500);
}

// Every byte of the replies restarts the stall limit; the deadline of the
// whole sending still ends it, so the e-mails behind it are not held up.
TEST_F(MailFileMailer, AServerThatTricklesItsRepliesFailsAtTheDeadline) {
    SmtpTestServer server(SmtpServerOptions().trickling(0.1));
    useServer(server);
    // The stall limit has to stay longer than the pause between two bytes, or it would end the
    // sending first, with the timeout error instead of the deadline's.
    mailer.setLimits(30000, 400);
    mailer.setDeadline(1500, 1000 * 1000);
    QElapsedTimer clock;
    clock.start();
    const Result overdue = send(simpleMessage());
    EXPECT_FALSE(overdue.sent);
    // The message gives whole seconds, so the deadline of 1500 ms reads as 2.
    EXPECT_EQ(overdue.error, "The mail server did not take the message within 2 seconds");
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(MailFileMailer, TimersTickWhileAServerIsSlow) {
    SmtpTestServer server(SmtpServerOptions().withDelay(1.5));
    useServer(server);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // 1.5 s has room for 75 ticks of 20 ms. The test asks for 25, a third of them, so a busy
    // machine doesn't fail it.
    timer.start(20);
    const Result sent = send(simpleMessage());
    EXPECT_TRUE(sent.sent) << sent.error.toStdString();
    // The server holds its reply for 1.5 s: a sending that blocked the event
    // loop would let the 20 ms timer tick once at most in that time.
    EXPECT_GE(ticks, 25);
}

TEST_F(MailFileMailer, AnAbandonedSendingEndsSilentlyAndTheNextOneWorks) {
    SmtpTestServer server(SmtpServerOptions().withDelay(1));
    useServer(server);
    // Calls the mailer directly, because the fixture's send() would wait for the result that must
    // not come here.
    ASSERT_TRUE(mailer.send(simpleMessage()));
    EXPECT_FALSE(mailer.send(simpleMessage())) << "one sending at a time";
    // Waits for the connection so that abandon() cuts off a sending already under way, not one
    // that has yet to reach the server.
    ASSERT_TRUE(test::waitUntil([&] { return server.count("connect") == 1; }));
    mailer.abandon();
    EXPECT_FALSE(mailer.busy());
    // Longer than the server's delay of 1 s, so a reply that still led to a signal would be
    // counted by now.
    test::runEvents(1500);
    EXPECT_EQ(result.results, 0);

    EXPECT_TRUE(send(simpleMessage()).sent);
    // send() cleared the count, so exactly 1 means that the abandoned sending did not report late
    // either.
    EXPECT_EQ(result.results, 1);
}

// setServer() returns no verdict and send() still returns true; unusable settings show up as the
// error of the finished signal. A host of blanks counts as none, and 65536 is the first number
// past the valid ports.
TEST_F(MailFileMailer, SettingsThatCannotWorkFailWithoutAConnection) {
    const struct {
        MailServerSettings settings;
        QString error;
    } cases[] = {
        {at("", 25), "No mail server is set"},
        {at("  ", 25), "No mail server is set"},
        {at("127.0.0.1", 0), "Invalid mail server port 0"},
        {at("127.0.0.1", 65536), "Invalid mail server port 65536"},
        {at("evil.test/path?x", 25), "Invalid mail server name: evil.test/path?x"},
        {at("user@127.0.0.1", 25), "Invalid mail server name: user@127.0.0.1"},
    };
    for (const auto& c : cases) {
        mailer.setServer(c.settings);
        EXPECT_EQ(send(simpleMessage()).error, c.error);
    }
}

} // namespace
} // namespace kelmo
