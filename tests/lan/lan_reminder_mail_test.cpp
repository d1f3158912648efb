// KelmoUser as a real process on a computer of its own: a reminder of its
// personal calendar falls due and its e-mail reaches the SMTP server that
// runs on that computer, through the settings of its ".\zazevi.dat".
#include "shared-app/calendar/calendar_file_writer.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/mail/mail_settings_file.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/wait_until.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

// Now as a calendar date-time, on a whole minute.
double minutesFromNow(int minutes) {
    const QDateTime now = QDateTime::currentDateTime().addSecs(60 * minutes);
    return QDate(1899, 12, 30).daysTo(now.date()) +
           (now.time().hour() * 60 + now.time().minute()) / 1440.0;
}

TEST(LanReminderMail, ADueReminderIsMailedByTheRealProgram) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QElapsedTimer clock;
    clock.start();
    VirtualLan net(1);
    std::unique_ptr<test::SmtpTestServer> server;
    {
        // The server listens on the loopback of the program's computer. The
        // program trusts no test certificate authority: the server speaks
        // plain SMTP, which the settings below allow.
        VirtualLan::Inside inside(net, 0);
        server = std::make_unique<test::SmtpTestServer>(test::SmtpServerOptions().withoutTls());
    }
    ASSERT_EQ(server->error(), "");

    QTemporaryDir folder;
    QTemporaryDir keys;
    writeMailSettings(folder.path().toStdString(),
                      MailSettings{"Yes", "127.0.0.1", std::to_string(server->port()),
                                   "office@kelmo.test", "No", "", "", "No"},
                      SecretProtector(keys.path().toStdString() + "/key"));
    const std::string me = VirtualLan::hostName(0).toStdString();
    const std::unique_ptr<TSchedulerStorage> own = MakeProgramStore();
    AddNamedResource(*own, me);
    TSchedulerEvent* event = own->createEvent();
    event->SetCaption("Dentist");
    event->SetStart(minutesFromNow(3));
    event->SetFinish(minutesFromNow(63));
    event->SetResourceID(Variant(me));
    event->SetReminder(true);
    event->SetReminderMinutesBeforeStart(15);
    event->SetMessage("Bring the card");
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FcbEmail", "True"},
             {"FEditTo", "anna@kelmo.test"},
             {"FEditSubject", "Dentist soon"},
             {"FThrough", "User's mail server"}})
        event->SetCustomFieldValueByName(name, Variant(text));
    event->Post();
    WriteCalendarFile(folder.filePath("kelmoschLAN2").toStdString(), *own, 2, true,
                      {{me, "W", "11"}});

    QProcess* program = net.start(0, KELMO_USER_BIN, {}, folder.path());
    LineLog says(program, QProcess::StandardError, clock);
    ASSERT_TRUE(test::waitUntil([&] { return server->messages().size() == 1; }, 30000))
        << says.all().toStdString();
    const QJsonObject message = server->messages().front();
    EXPECT_EQ(message["subject"].toString(), "Dentist soon");
    EXPECT_EQ(message["from"].toString(), "office@kelmo.test");
    EXPECT_EQ(message["text"].toString().trimmed(), "Bring the card");
}

} // namespace
} // namespace kelmo

#endif
