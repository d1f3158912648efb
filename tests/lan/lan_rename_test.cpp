// A user program renames itself on a virtual LAN: the main window of
// KelmoUser runs in this test on a host of its own, driven as the user would
// drive it, beside a real KelmoManager. After "Rename..." the manager follows
// the new name at once, moves the user's row, resource and events to it and
// merges the next upload under it; the old name is gone from the group
// calendar it publishes.
#include "calendar-store/core/event.h"
#include "dialogs/form4_my_resource.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;

// Caption@resource of every event of the published group calendar, and its sections.
struct Published {
    std::vector<std::string> sections;
    std::vector<std::string> events;
};

Published published(const QString& path) {
    Published result;
    try {
        const CalendarFileReader file(path.toStdString());
        result.sections = file.ResourceSections();
        const std::unique_ptr<TSchedulerStorage> events =
            file.LoadEvents(LoadFallback::WithoutSyncIDField);
        for (int index = 0; index < events->GetEventCount(); ++index) {
            const TSchedulerEvent* event = events->GetEvent(index);
            for (const std::string& section : result.sections) {
                if (event->IsSharedWithResource(Variant(section)))
                    result.events.push_back(event->Caption() + "@" + section);
            }
        }
    } catch (const std::exception&) {
    }
    return result;
}

TEST(LanRename, TheManagerFollowsAUserThatRenamesItself) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir managerFolder;
    VirtualLan net(2);
    QElapsedTimer clock;
    clock.start();
    QProcess* manager = net.start(0, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    const QByteArray oldName = VirtualLan::hostName(1).toLatin1();

    // From here on this thread is the user's computer.
    VirtualLan::Inside inside(net, 1);
    test::ProgramFolder userFolder;
    test::DrivingAskService asked;
    TForm1 user(kelmoUserSettings());
    user.loaded();
    ASSERT_EQ(user.MyName, oldName.toStdString());
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return user.Online() && !user.Scheduler->ReadOnly() &&
                   managerSays.find("User " + oldName + " registered");
        },
        20000))
        << managerSays.all().toStdString();

    // One event of the user's, uploaded and merged under the old name.
    TSchedulerEvent* dentist = user.Storage.createEvent();
    dentist->SetCaption("Dentist");
    dentist->SetStart(46010.375);
    dentist->SetFinish(46010.4);
    dentist->SetResourceID(Variant(user.MyName));
    dentist->Post();
    ASSERT_TRUE(user.exchange().personalCalendarChanged());
    ASSERT_TRUE(test::waitUntil(
        [&] { return managerSays.find("Calendar of " + oldName + " merged").has_value(); }, 20000))
        << managerSays.all().toStdString();

    asked.drive([](QDialog& dialog) {
        auto& window = dynamic_cast<TForm4&>(dialog);
        window.TextEdit1->setText("Reception");
        window.TextEdit1Editing();
        window.btnSave2->click();
        return int(QDialog::Rejected);
    });
    user.BarButton88Click();
    ASSERT_EQ(user.MyName, "Reception");
    ASSERT_TRUE(test::waitUntil(
        [&] { return managerSays.find("Calendar of Reception merged").has_value(); }, 20000))
        << managerSays.all().toStdString();

    const QString groupFile = QDir(managerFolder.path()).filePath("kelmoschLAN");
    // The rename and the merge may go out in two publications, the rename's
    // first: wait for the one that carries both.
    Published group;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            group = published(groupFile);
            return std::find(group.sections.begin(), group.sections.end(), "Reception") !=
                       group.sections.end() &&
                   std::count(group.events.begin(), group.events.end(), "Dentist@Reception") > 0;
        },
        20000))
        << managerSays.all().toStdString();
    EXPECT_EQ(std::find(group.sections.begin(), group.sections.end(), oldName.toStdString()),
              group.sections.end());
    EXPECT_EQ(std::count(group.events.begin(), group.events.end(), "Dentist@Reception"), 1);
    for (const std::string& event : group.events)
        EXPECT_EQ(event.find(oldName.toStdString()), std::string::npos) << event;
    EXPECT_EQ(manager->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
