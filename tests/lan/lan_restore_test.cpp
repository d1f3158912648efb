// A restore reaches the users: a KelmoManager driven by the test serves on
// one host of a virtual LAN, a real KelmoUser on another registers and goes
// online; the manager restores a backup of the group calendar while serving,
// and the user then holds the restored events.
#include "dialogs/form11_restore.h"
#include "manager-app/manager_form.h"
#include "manager-app/manager_program.h"
#include "platform/app/scripted_ask_service.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "shared-app/calendar/calendar_file_writer.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/shared-app/backup_test_support.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

// The events of a calendar file as captions, sorted.
std::vector<std::string> captionsIn(const QString& path) {
    std::vector<std::string> captions;
    try {
        const CalendarFileReader file(path.toStdString());
        const std::unique_ptr<TSchedulerStorage> events =
            file.LoadEvents(LoadFallback::WithoutSyncIDField);
        for (int index = 0; index < events->GetEventCount(); ++index)
            captions.push_back(events->GetEvent(index)->Caption());
    } catch (const std::exception&) {
    }
    std::sort(captions.begin(), captions.end());
    return captions;
}

TEST(LanRestore, ARestoreWhileServingReachesARealUser) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    test::ProgramFolder managerFolder;
    QTemporaryDir userFolder;
    ScriptedAskService asked;
    VirtualLan net(2);
    const std::string user = VirtualLan::hostName(1).toStdString();
    QElapsedTimer clock;
    clock.start();

    std::unique_ptr<ManagerForm> manager;
    {
        VirtualLan::Inside inside(net, 0);
        manager = std::make_unique<ManagerForm>(kelmoManagerSettings());
        manager->loaded();
        // A starting manager serves once it heard no other for one announcement
        // period; its server opens then, on this host.
        ASSERT_TRUE(test::waitUntil([&] { return manager->Serving(); }, 10000));
    }
    QProcess* program = net.start(1, KELMO_USER_BIN, {}, userFolder.path());
    LineLog userSays(program, QProcess::StandardError, clock);
    const QByteArray loaded = "Group calendar loaded:";
    ASSERT_TRUE(
        test::waitUntil([&] { return userSays.find("Online:") && userSays.find(loaded); }, 20000))
        << userSays.all().toStdString();
    const int loadsBefore = userSays.count(loaded);

    // The backup: the user's weekly series with a deleted and a moved Monday,
    // and a single appointment.
    const QString backup = QDir(managerFolder.path()).filePath("BACKUP/KelmoCalendar_9-1-2008.bcf");
    {
        std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
        InUpdate(*store, [&] {
            AddNamedResource(*store, VirtualLan::hostName(0).toStdString());
            AddNamedResource(*store, user);
        });
        test::addSeriesWithExceptions(*store, user);
        WriteCalendarFile(backup.toStdString(), *store, 2, true);
    }
    asked.workModal([&](QDialog& dialog) {
        dynamic_cast<TForm11&>(dialog).ButtonEdit1->setText(backup);
        return int(QDialog::Accepted);
    });
    manager->BarButton104Click();
    EXPECT_EQ(asked.messages().last().text, "The current calendar was restored successfully.");

    ASSERT_TRUE(test::waitUntil([&] { return userSays.count(loaded) > loadsBefore; }, 15000))
        << userSays.all().toStdString();
    const std::optional<qint64> restoredAt = userSays.last(loaded);
    ASSERT_TRUE(restoredAt);
    const QByteArray line = userSays.all().mid(userSays.all().lastIndexOf(loaded)).split('\n')[0];
    EXPECT_TRUE(line.contains(" 4 events in the group calendar")) << line.toStdString();
    EXPECT_TRUE(line.contains(", 4 in the personal calendar")) << line.toStdString();
    EXPECT_EQ(captionsIn(QDir(userFolder.path()).filePath("kelmoschLAN")),
              (std::vector<std::string>{"", "dentist", "weekly", "weekly"}));
    EXPECT_EQ(program->state(), QProcess::Running);
    manager.reset();
}

} // namespace
} // namespace kelmo

#endif
