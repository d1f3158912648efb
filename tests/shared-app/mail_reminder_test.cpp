// Reminder e-mails from the queue to a real SMTP server on loopback, the
// results in the events or parked during an edit, and the e-mail images.
#include "calendar-store/core/event.h"
#include "platform/mail/attachment_field.h"
#include "shared-app/mail/reminder_mail.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/support/private_network.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/wait_until.h"

#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using test::SmtpServerOptions;
using test::SmtpTestServer;

// This host stands in for the program around the mail code: it hands over the calendar and says
// whether an event is being edited. The flag decides where a result goes, straight into the
// event's fields or into the parked rows.
struct FakeMailHost : ReminderMailHost {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    bool editing = false;

    TSchedulerStorage& mailCalendar() override { return *store; }
    bool eventEditing() const override { return editing; }
};

// Reads a custom field as text, so the tests can compare the status and the memo with plain
// strings.
std::string value(const TSchedulerEvent& event, const char* name) {
    return event.GetCustomFieldValueByName(name).ToString();
}

// The fixture follows an e-mail through its whole path. addMailEvent makes the event, queue()
// takes its ID, and each tick of EmailVertushkaTimer may start one sending. The result then lands
// in FLblStatus ("y" or "n") and FMemoInfo, or waits in TreeListInfoMemo while the host reports an
// edit. Tests tick by hand through drain(), so they need not wait for the timer's interval.
class MailReminder : public testing::Test {
protected:
    MailReminder() {
        // The clock is fixed so that stamp() can build the very text the mail code writes into the
        // memo.
        mail.now = [] { return QDateTime(QDate(2026, 5, 14), QTime(9, 41, 7)); };
        mail.EmailRemindersOn = "Yes";
        mail.MailFrom = "me@kelmo.test";
    }

    void useServer(const SmtpTestServer& server) {
        // The port and the CA file below come from the running server, so a failed start is
        // reported here and not as a puzzling mail error later.
        ASSERT_EQ(server.error(), "");
        MailServerSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.port();
        settings.caFile = server.caFile();
        mail.FileMailer1.setServer(settings);
    }

    // Makes an event that is due for an e-mail: reminder on, e-mail box "True", and a subject
    // equal to the caption, by which the tests recognise a message at the server. Status and memo
    // stay unset, so whatever is found there later was written by a sending.
    TSchedulerEvent* addMailEvent(const std::string& caption, const std::string& to,
                                  const std::string& attachments = {}) {
        TSchedulerEvent* event = host.store->createEvent();
        event->SetCaption(caption);
        event->SetStart(45420.375);
        event->SetFinish(45420.4);
        event->SetReminder(true);
        event->SetMessage("Text of " + caption);
        event->SetCustomFieldValueByName("FcbEmail", Variant("True"));
        event->SetCustomFieldValueByName("FEditTo", Variant(to));
        event->SetCustomFieldValueByName("FEditSubject", Variant(caption));
        event->SetCustomFieldValueByName("FCBoxAttach", Variant(attachments));
        event->SetCustomFieldValueByName("FThrough", Variant("User's mail server"));
        event->Post();
        return event;
    }

    // Looks the event up afresh by its ID and gives null once it has been deleted.
    TSchedulerEvent* event(int id) { return host.store->GetEventByID(Variant(id)); }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QString::fromStdString(files.File(name.toStdString()));
        QFile file(path);
        // An ASSERT cannot be used in a function that returns a value, so a failed open is only
        // recorded. The file is closed when the function returns, so its bytes are written before
        // a caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Ticks the pump by hand until the queue is empty and the last sending ended.
    void drain(int timeoutMs = 20000) {
        ASSERT_TRUE(test::waitUntil(
            [this] {
                // A stopped timer would never fire, so no tick is made for it either. A pump that
                // stops with rows still queued therefore shows up as a timeout.
                if (queue.EmailVertushka->enabled())
                    mail.EmailVertushkaTimer();
                return mail.TreeListEmail().empty() && !mail.MailBusy();
            },
            timeoutMs));
    }

    // The date is in the short and the time in the long format of the system's locale, so the
    // expected text is computed and not spelled out. Both values must equal those of the fixed
    // clock.
    std::string stamp() const {
        const QLocale locale = QLocale::system();
        return (locale.toString(QDate(2026, 5, 14), QLocale::ShortFormat) + " " +
                locale.toString(QTime(9, 41, 7), QLocale::LongFormat))
            .toStdString();
    }

    // The mail object is given the host, the queue and the record, so it is declared last: it is
    // built after them and destroyed before them.
    FakeMailHost host;
    test::TestFolder files;
    AttachmentRecord record{files.Path() / "record"};
    ReminderMailQueue queue;
    ReminderMail mail{host, queue, files.Path(), SecretProtector(files.Path() / "key"), record};
};

TEST_F(MailReminder, QueuedEventsGoOnePerTickInOrderAndThePumpStops) {
    SmtpTestServer server;
    useServer(server);
    std::vector<int> ids;
    for (const char* caption : {"first", "second", "third"})
        ids.push_back(queueId(*addMailEvent(caption, "a@kelmo.test")));
    for (int id : ids)
        queue.queue(id);
    // Queuing the first ID again must neither add a row nor move it to the end.
    queue.queue(ids[0]);
    EXPECT_EQ(mail.TreeListEmail().rows(), ids) << "an event is queued once";
    EXPECT_TRUE(queue.EmailVertushka->enabled());

    mail.EmailVertushkaTimer();
    EXPECT_TRUE(mail.MailBusy());
    // If this tick did start a sending, the server would hold a second message or the list would
    // have lost a second row; the checks below expect one message and two rows.
    mail.EmailVertushkaTimer(); // a tick during a sending starts no other
    ASSERT_TRUE(test::waitUntil([&] { return !mail.MailBusy(); }, 20000));
    EXPECT_EQ(server.messages().size(), 1);
    EXPECT_EQ(mail.TreeListEmail().rows(), (std::vector<int>{ids[1], ids[2]}));
    drain();
    // The pump was on while rows waited; with the queue empty it has switched itself off.
    EXPECT_FALSE(queue.EmailVertushka->enabled());

    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 3);
    const QStringList subjects{"first", "second", "third"};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(messages[n]["subject"].toString(), subjects[n]);
        EXPECT_EQ(value(*event(ids[n]), "FMemoInfo"),
                  stamp() + "\nThe email is successfully sent.");
        EXPECT_EQ(value(*event(ids[n]), "FLblStatus"), "y");
    }
    EXPECT_EQ(messages[0]["text"].toString().trimmed(), "Text of first");
    EXPECT_EQ(messages[0]["from"].toString(), "me@kelmo.test");
}

TEST_F(MailReminder, RecordedAttachmentsArriveInOrderAndTheNextMailHasNone) {
    SmtpTestServer server;
    useServer(server);
    // The length is given because the data contains a zero byte, at which a plain string would
    // end: ten characters, a line break of two, the zero byte and 0xFF make 14. These bytes arrive
    // unchanged only if the attachment is encoded as binary.
    const QByteArray first("first file\r\n\x00\xFF", 14);
    // In base64 3000 bytes become 4000 characters, more than one mail line may hold, so the
    // encoded text has to be wrapped and joined again.
    const QByteArray second(3000, 'x');
    const QString a = writeFile("a.bin", first);
    const QString b = writeFile("b.txt", second);
    // The permission covers the two files together with their recipients, so the key must be built
    // from the same address as the event's.
    record.allow({a, b}, AttachmentRecord::recipientsKey("a@kelmo.test", "", ""));
    queue.queue(queueId(*addMailEvent("with", "a@kelmo.test",
                                      joinAttachmentField({a.toStdString(), b.toStdString()}))));
    // The second mail follows on the same mailer, so attachments left over from the first would
    // show up in it.
    queue.queue(queueId(*addMailEvent("without", "a@kelmo.test")));
    drain();
    const QList<QJsonObject> messages = server.messages();
    ASSERT_EQ(messages.size(), 2);
    const QJsonArray attachments = messages[0]["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject()["data"].toString().toLatin1()),
              first);
    EXPECT_EQ(QByteArray::fromBase64(attachments[1].toObject()["data"].toString().toLatin1()),
              second);
    EXPECT_TRUE(messages[1]["attachments"].toArray().isEmpty());
}

// Calendar files come from other computers: what they ask to send is checked.
TEST_F(MailReminder, RefusedFieldsAndUnrecordedAttachmentsSendNothing) {
    SmtpTestServer server;
    useServer(server);
    const QString chosen = writeFile("chosen.txt", "mine");
    const QString secret = writeFile("secret.txt", "not for mail");
    // Only one file is recorded, and for one recipient only; the last two cases each break one
    // half of that.
    record.allow({chosen}, AttachmentRecord::recipientsKey("a@kelmo.test", "", ""));
    struct Case {
        std::string to;
        std::string subject;
        QString attachment;
        std::string named;
    };
    // Each case has one fault and the word its error must contain. A line break in the subject
    // would begin a new header, and the stray bracket makes the address list malformed. Then comes
    // a file that was never recorded, and last a recorded file addressed to somebody else.
    const std::vector<Case> cases{
        {"a@kelmo.test", "Hi\r\nBcc: x@evil.test", {}, "Subject"},
        {"a@kelmo.test,x@evil.test>", "Hi", {}, "To"},
        {"a@kelmo.test", "Hi", secret, secret.toStdString()},
        {"other@kelmo.test", "Hi", chosen, chosen.toStdString()},
    };
    for (const Case& c : cases) {
        TSchedulerEvent* e = addMailEvent(
            "x", c.to, c.attachment.isEmpty() ? std::string() : c.attachment.toStdString() + "*");
        // The helper uses the caption as the subject, so the case's own subject is set afterwards.
        e->SetCustomFieldValueByName("FEditSubject", Variant(c.subject));
        const int id = queueId(*e);
        queue.queue(id);
        drain();
        EXPECT_EQ(value(*event(id), "FLblStatus"), "n") << c.named;
        EXPECT_NE(value(*event(id), "FMemoInfo").find(stamp() + "  Error\n"), std::string::npos);
        // The memo has to name the field or the file, so the user can see what was refused.
        EXPECT_NE(value(*event(id), "FMemoInfo").find(c.named), std::string::npos)
            << value(*event(id), "FMemoInfo");
        EXPECT_TRUE(mail.MailFailed());
    }
    // Not even a connection was opened: all four are refused before the server is contacted.
    EXPECT_EQ(server.count("connect"), 0);
}

TEST_F(MailReminder, UnreachableServersReadAsTheKnownTexts) {
    // Listening briefly finds a port that is free on this computer. Once closed, nothing answers
    // there and a connection is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    MailServerSettings settings;
    settings.host = "127.0.0.1";
    // The port is read before the close, since a closed server no longer reports one.
    settings.port = closed.serverPort();
    closed.close();
    mail.FileMailer1.setServer(settings);
    const int id = queueId(*addMailEvent("refused", "a@kelmo.test"));
    queue.queue(id);
    drain();
    EXPECT_EQ(value(*event(id), "FMemoInfo"), stamp() + "  Error\n10061: Connection refused");

    SmtpTestServer silent(SmtpServerOptions().neverGreeting());
    ASSERT_EQ(silent.error(), "");
    settings.port = silent.port();
    mail.FileMailer1.setServer(settings);
    // This server accepts the connection and then says nothing. The first limit has to end the
    // wait, because the second, 60000, is longer than the 20000 drain() allows.
    mail.FileMailer1.setLimits(300, 60000);
    queue.queue(id);
    drain();
    EXPECT_EQ(value(*event(id), "FMemoInfo"), stamp() + "  Error\n10060: Connection timed out");

    // The refused and the silent server are already checked by now; only the missing route depends
    // on the private network, so only that part is skipped.
    if (!test::privateTestAdapter())
        GTEST_SKIP() << test::privateNetworkNeeded;
    settings.host = "10.214.0.1";
    settings.port = 25;
    mail.FileMailer1.setServer(settings);
    queue.queue(id);
    drain();
    EXPECT_EQ(value(*event(id), "FMemoInfo"), stamp() + "  Error\nNo route to mail server");
    EXPECT_EQ(value(*event(id), "FLblStatus"), "n");
    // Without this call the image index would stay -1, as for an event never changed since it was
    // created.
    ReminderMail::eventModified(*event(id)); // what Storage's change handler does
    EXPECT_EQ(mail.imageIndex(*event(id), *host.store), kMailFailedImage);
}

// A server that answers a byte at a time keeps every byte within the stall
// limit; each e-mail still ends at its deadline, so the queue moves on.
TEST_F(MailReminder, AServerThatTricklesFailsEachEmailAtItsDeadline) {
    // A byte every 0.1 seconds stays well below the limit of 400 set next, so only the deadline
    // can end these sendings.
    SmtpTestServer trickling(SmtpServerOptions().trickling(0.1));
    useServer(trickling);
    mail.FileMailer1.setLimits(30000, 400);
    mail.FileMailer1.setDeadline(1500, 1000 * 1000);
    std::vector<int> ids;
    for (const char* caption : {"first", "second"}) {
        ids.push_back(queueId(*addMailEvent(caption, "a@kelmo.test")));
        queue.queue(ids.back());
    }
    // Two deadlines of 1.5 seconds take about 3 seconds, which fits into 6. If the first e-mail
    // did not end at its deadline, the second would not finish in time.
    drain(6000);
    for (int id : ids) {
        // The deadline of 1500 milliseconds appears in the text as 2 whole seconds.
        EXPECT_EQ(value(*event(id), "FMemoInfo"),
                  stamp() + "  Error\nThe mail server did not take the message within 2 seconds");
        EXPECT_EQ(value(*event(id), "FLblStatus"), "n");
    }
}

TEST_F(MailReminder, ResultsDuringAnEditWaitAndTheNewestStands) {
    SmtpTestServer server;
    useServer(server);
    const int id = queueId(*addMailEvent("edited", "a@kelmo.test"));
    // The edit is on before the first sending, so its successful result is parked and not written.
    host.editing = true;
    queue.queue(id);
    drain();
    // With empty server settings the second sending fails, which gives the same event two
    // different results, success first and failure second.
    mail.FileMailer1.setServer({});
    queue.queue(id);
    drain();
    EXPECT_EQ(value(*event(id), "FMemoInfo"), "") << "the event is untouched during the edit";
    ASSERT_EQ(mail.TreeListInfoMemo().size(), 2);
    // Applying during an edit must be harmless, as it neither writes to the event nor loses a row.
    mail.ApplyQueuedMailStatus();
    EXPECT_EQ(mail.TreeListInfoMemo().size(), 2) << "every row stays while the edit goes on";

    host.editing = false;
    mail.ApplyQueuedMailStatus();
    EXPECT_TRUE(mail.TreeListInfoMemo().empty());
    EXPECT_EQ(value(*event(id), "FLblStatus"), "n") << "the later, failed sending stands";
}

// The store here tells the mail of no deletion: a result whose event is gone
// by the edit's end goes nowhere, and the other results still land.
TEST_F(MailReminder, AResultForAnEventGoneByTheEndOfTheEditIsDropped) {
    // No server is needed here: a failed sending gives a result to park just as well.
    mail.FileMailer1.setServer({});
    TSchedulerEvent* gone = addMailEvent("gone", "a@kelmo.test");
    const int goneId = queueId(*gone);
    const int keptId = queueId(*addMailEvent("kept", "a@kelmo.test"));
    host.editing = true;
    // The doomed event is sent first, so its row comes before the other one. Applying must get
    // past the missing event to reach the row that still has one.
    for (int id : {goneId, keptId}) {
        queue.queue(id);
        drain();
    }
    ASSERT_EQ(mail.TreeListInfoMemo().size(), 2);
    gone->Delete();
    host.editing = false;
    mail.ApplyQueuedMailStatus();
    EXPECT_TRUE(mail.TreeListInfoMemo().empty());
    EXPECT_EQ(host.store->GetEventByID(Variant(goneId)), nullptr);
    EXPECT_EQ(value(*event(keptId), "FLblStatus"), "n");
}

TEST_F(MailReminder, AnEventDeletedMidSendingLeavesTheNextMailIntact) {
    // The delay keeps the first sending under way long enough for its event to be deleted in the
    // middle of it.
    SmtpTestServer server(SmtpServerOptions().withDelay(1));
    useServer(server);
    TSchedulerEvent* gone = addMailEvent("gone", "a@kelmo.test");
    const int goneId = queueId(*gone);
    const int nextId = queueId(*addMailEvent("next", "a@kelmo.test"));
    queue.queue(goneId);
    queue.queue(nextId);
    mail.EmailVertushkaTimer();
    ASSERT_TRUE(mail.MailBusy());
    // This passes the store's deletions on to the mail code, which otherwise would not hear of
    // them.
    host.store->OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent* e, bool&) {
        mail.eventDeleted(*e);
    };
    gone->Delete();
    EXPECT_TRUE(mail.MailBusy()) << "busy until the sending itself ends";
    // Deleting the event removes only its own row; the next one waits until the running sending is
    // over.
    EXPECT_EQ(mail.TreeListEmail().rows(), std::vector<int>{nextId});
    drain();
    EXPECT_EQ(value(*event(nextId), "FLblStatus"), "y");
    // Two messages arrived: deleting the event did not call back the mail already under way. Its
    // outcome must not be written to the next event, whose "y" comes from its own sending.
    ASSERT_EQ(server.messages().size(), 2);
    EXPECT_EQ(server.messages()[1]["subject"].toString(), "next");
}

TEST_F(MailReminder, DeletingASeriesDropsTheMailsAndResultsOfItsExceptions) {
    host.store->OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent* e, bool&) {
        mail.eventDeleted(*e);
    };
    TSchedulerEvent* pattern = addMailEvent("weekly", "a@kelmo.test");
    pattern->SetEventType(etPattern);
    pattern->RecurrenceInfo().SetRecurrence(1);
    pattern->RecurrenceInfo().SetPeriodicity(1);
    pattern->RecurrenceInfo().SetOccurDays(std::uint8_t(1 << 2));
    pattern->RecurrenceInfo().SetCount(-1);
    TSchedulerEvent* moved = addMailEvent("moved", "a@kelmo.test");
    // An ordinary event is turned into an exception of the series: its type and index are set, and
    // the parent ID ties it to the pattern.
    moved->SetEventType(etException);
    moved->SetRecurrenceIndex(1);
    moved->SetParentID(pattern->ID());
    const int other = queueId(*addMailEvent("other", "a@kelmo.test"));
    // If the chain did not hold the exception, deleting the pattern would not reach it and the
    // checks at the end would prove nothing.
    ASSERT_EQ(pattern->GetRecurrenceChain(), std::vector<TSchedulerEvent*>{moved});
    host.editing = true;
    mail.FileMailer1.setServer({});
    // The exception is sent once during the edit to leave a parked result and is queued again
    // below, so it has a row in both lists when the series goes.
    queue.queue(queueId(*moved));
    drain();
    ASSERT_EQ(mail.TreeListInfoMemo().size(), 1);
    for (int id : {queueId(*pattern), queueId(*moved), other})
        queue.queue(id);

    pattern->Delete();
    // The pattern and its exception have left the queue, while the unrelated event keeps its
    // place.
    EXPECT_EQ(mail.TreeListEmail().rows(), std::vector<int>{other});
    EXPECT_TRUE(mail.TreeListInfoMemo().empty());
}

TEST_F(MailReminder, EmptyingTheCalendarEmptiesQueueAndParkedRows) {
    host.store->OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent* e, bool&) {
        mail.eventDeleted(*e);
    };
    queue.queue(queueId(*addMailEvent("old", "a@kelmo.test")));
    // Rows refer to events by ID only, so one that outlived the clearing would apply to whichever
    // event gets that ID next.
    host.store->Clear();
    EXPECT_TRUE(mail.TreeListEmail().empty());
    // The new calendar's event with the same ID gets nothing of the old one.
    const int reused = queueId(*addMailEvent("new", "a@kelmo.test"));
    // With an empty queue a tick starts nothing, so the new event's memo stays blank.
    mail.EmailVertushkaTimer();
    EXPECT_FALSE(mail.MailBusy());
    EXPECT_EQ(value(*event(reused), "FMemoInfo"), "");
}

TEST_F(MailReminder, ImagesFollowTheFieldsAndTheSwitch) {
    struct Case {
        bool reminder;
        const char* email;
        const char* status;
        const char* memo;
        int image;
    };
    // With the reminder on and the box "True", the image shows sent unless the status is "n". With
    // the reminder off only a failure shows, and only if the memo has text: "n" with "x" gives the
    // failed image, "n" with an empty memo gives -1. A box that is not "True" gives no image,
    // whatever the status.
    const std::vector<Case> cases{
        {true, "True", "", "", kMailSentImage},
        {true, "True", "y", "x", kMailSentImage},
        {true, "True", "n", "x", kMailFailedImage},
        {true, "False", "", "", -1},
        {true, "", "n", "x", -1},
        {false, "True", "n", "x", kMailFailedImage},
        {false, "True", "n", "", -1},
        {false, "True", "y", "x", -1},
    };
    for (const Case& c : cases) {
        TSchedulerEvent* e = addMailEvent("x", "a@kelmo.test");
        e->SetReminder(c.reminder);
        e->SetCustomFieldValueByName("FcbEmail", Variant(c.email));
        e->SetCustomFieldValueByName("FLblStatus", Variant(c.status));
        e->SetCustomFieldValueByName("FMemoInfo", Variant(c.memo));
        EXPECT_EQ(mail.imageIndex(*e, *host.store), -1) << "never changed since created: no image";
        ReminderMail::eventModified(*e);
        // The previous case left the switch at "No", so it is turned on again before the image is
        // checked.
        mail.EmailRemindersOn = "Yes";
        EXPECT_EQ(mail.imageIndex(*e, *host.store), c.image)
            << c.reminder << c.email << c.status << c.memo;
        // The same event loses its image by the switch alone, with its fields unchanged.
        mail.EmailRemindersOn = "No";
        EXPECT_EQ(mail.imageIndex(*e, *host.store), -1);
    }
}

TEST_F(MailReminder, AClearedEmailBoxLosesItsStatusAfterTheDraw) {
    TSchedulerEvent* e = addMailEvent("x", "a@kelmo.test");
    e->SetCustomFieldValueByName("FcbEmail", Variant("False"));
    e->SetCustomFieldValueByName("FLblStatus", Variant("n"));
    ReminderMail::eventModified(*e);
    EXPECT_EQ(mail.imageIndex(*e, *host.store), -1);
    EXPECT_EQ(value(*e, "FLblStatus"), "n") << "the draw itself writes nothing";
    // The status is cleared by a later pass of the event loop, so the loop has to run before the
    // field is read again.
    test::runEvents(20);
    EXPECT_EQ(value(*e, "FLblStatus"), "");
}

TEST_F(MailReminder, SettingsApplyOnlyWhenOnAndWithANumericPort) {
    // The last "No" turns off the demand for encryption, and the port, kept as text in the
    // settings, must arrive as the number 587.
    MailSettings settings{"Yes", "smtp.kelmo.test", "587", "me@kelmo.test", "Yes", "me", "pw",
                          "No"};
    mail.applySettings(settings);
    EXPECT_EQ(mail.FileMailer1.server().host, "smtp.kelmo.test");
    EXPECT_EQ(mail.FileMailer1.server().port, 587);
    EXPECT_EQ(mail.FileMailer1.server().user, "me");
    EXPECT_FALSE(mail.FileMailer1.server().requireEncryption);

    settings.auth = "Maybe"; // neither "Yes" nor "No": user and password stay
    // The host changes together with the odd value, so the later check of the host shows that the
    // other settings were still taken over.
    settings.server = "other.kelmo.test";
    mail.applySettings(settings);
    EXPECT_EQ(mail.FileMailer1.server().user, "me");
    // A plain "No" clears both user and password, even though the settings still carry them.
    settings.auth = "No";
    mail.applySettings(settings);
    EXPECT_EQ(mail.FileMailer1.server().user, "");
    EXPECT_EQ(mail.FileMailer1.server().password, "");

    // A port that is no number rejects the server and the sender along with it: the host stays at
    // the second server and the sender at the first address, so no half-changed settings are left.
    settings.port = "twenty-five";
    settings.server = "third.kelmo.test";
    settings.from = "new@kelmo.test";
    mail.applySettings(settings);
    EXPECT_EQ(mail.EmailRemindersOn, "Yes");
    EXPECT_EQ(mail.FileMailer1.server().host, "other.kelmo.test");
    EXPECT_EQ(mail.MailFrom, "me@kelmo.test");

    // The port is still not a number here, yet the reminders go off: the switch does not depend on
    // the other settings being usable.
    settings.enabled = "No";
    mail.applySettings(settings);
    EXPECT_EQ(mail.EmailRemindersOn, "No");
}

} // namespace
} // namespace kelmo
