// What the manager's start clears away: temporaries of a killed save, and a
// group calendar that cannot be loaded or whose load ended the last start.
// Such a calendar is set aside, and the manager starts and serves with an
// empty group calendar that no later save writes over the file.
#include "platform/app/scripted_ask_service.h"
#include "shared-app/calendar/start_load_guard.h"
#include "shared-app/transfer/transfer_server.h"
#include "tests/manager-app/manager_test_support.h"
#include "tests/support/killed_writer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

class ManagerStartHousekeepingTest : public testing::Test {
protected:
    void SetUp() override {
        writeCalendar(calendar_, {"MGR", "ANNA"}, {{"Meeting", {"ANNA"}}});
        QFile settings("kelmoManagerV.ini");
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(("[KelmoCalendar]\r\nPathFile=" + calendar_ + "\r\n").c_str());
    }
    QStringList files() const {
        return QDir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Started, it holds an empty group calendar and serves it.
    void expectStartedEmpty(IsolatedManager& form) {
        EXPECT_TRUE(form.CurrentFile.empty());
        EXPECT_EQ(resourcesOf(form.Storage), std::vector<std::string>{"MGR"});
        EXPECT_EQ(form.Storage.GetEventCount(), 0);
        EXPECT_TRUE(form.Serving());
        EXPECT_TRUE(form.broadcasts.contains("O!M"));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(calendar_ + ".damaged")));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(calendar_)));
    }

    ProgramFolder folder_;
    ScriptedAskService asked_;
    const std::string calendar_ = (folder_.path() + "/group.kcf").toStdString();
};

TEST_F(ManagerStartHousekeepingTest, TemporariesOfAKilledSaveAreRemoved) {
    leaveStaleTemporary(calendar_);
    leaveStaleTemporary("kelmoschLAN");
    IsolatedManager form;
    form.loaded();
    EXPECT_EQ(form.CurrentFile, calendar_);
    EXPECT_FALSE(files().join(' ').contains(".~kelmo-")) << files().join(' ').toStdString();
}

TEST_F(ManagerStartHousekeepingTest, AnUnreadableCalendarIsSetAsideAndTheManagerServes) {
    QFile damaged(QString::fromStdString(calendar_));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[MGR]\r\nVisible=Yes\r\nnot a calendar\r\n");
    damaged.close();

    IsolatedManager form("127.0.0.80"); // a port of its own beside the other tests
    testing::internal::CaptureStderr();
    form.start();
    const std::string errors = testing::internal::GetCapturedStderr();
    // An unattended manager serves and announces while the report stands:
    // no box waits for someone to press OK.
    EXPECT_TRUE(asked_.messages().isEmpty());
    ASSERT_EQ(asked_.notices().size(), 1);
    const QString report = asked_.notices().first().text;
    EXPECT_TRUE(report.startsWith(
        QString::fromStdString("The calendar file " + calendar_ + " cannot be read")));
    EXPECT_EQ(form.statusPanels().panelText(MainWindowShell::kNotePanel), report);
    EXPECT_NE(errors.find(report.toStdString()), std::string::npos) << errors;
    expectStartedEmpty(form);
    EXPECT_TRUE(form.broadcasts.contains("MGR"));
    EXPECT_TRUE(form.exchange().ServerSocket1->isListening());
    form.Timer1AutoSaveTimer();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(calendar_)));
}

TEST_F(ManagerStartHousekeepingTest, ACalendarWhoseLoadEndedTheLastStartIsSetAsideNotLoaded) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StartLoadGuard("kelmoManagerV.loading").load(calendar_, [] { ::_exit(9); });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    IsolatedManager form;
    form.start();
    ASSERT_EQ(asked_.notices().size(), 1);
    EXPECT_TRUE(asked_.notices().first().text.startsWith(
        "The program ended while it loaded the calendar file"));
    expectStartedEmpty(form);
}

} // namespace
