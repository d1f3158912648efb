// An event typed into "My Resource" while the views group by nothing, on a
// virtual LAN with a real KelmoManager and a second real KelmoUser: it
// belongs to the user, so the manager merges it into the group calendar, the
// other user receives it, and a later publication that is no merge (a
// newcomer registers) leaves it in the user's own calendar.
#include "calendar-store/core/event.h"
#include "platform/widgets/ribbon.h"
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;
using test::Key;
using test::Mouse;
using test::PointAt;
using test::Type;

const double kDay = 46010; // a day in December 2025
const double kHour = 1.0 / 24;
const std::string kCaption = "Dentist";

// Whether the store holds the event of the caption, belonging to the user.
bool holdsUsersEvent(const TSchedulerStorage& store, const std::string& user) {
    for (int index = 0; index < store.GetEventCount(); ++index) {
        const TSchedulerEvent* event = store.GetEvent(index);
        if (event->Caption() == kCaption && event->IsSharedWithResource(Variant(user)))
            return true;
    }
    return false;
}

bool fileHoldsUsersEvent(const QString& calendarFile, const std::string& user) {
    try {
        return holdsUsersEvent(*CalendarFileReader(calendarFile.toStdString())
                                    .LoadEvents(LoadFallback::WithoutSyncIDField),
                               user);
    } catch (const std::exception&) {
        return false;
    }
}

TEST(LanNewEventWithoutGrouping, ReachesTheGroupCalendarAndTheOtherUserAndStays) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir managerFolder, otherFolder;
    VirtualLan net(4);
    const int managerHost = 0, userHost = 1, otherHost = 2, newcomerHost = 3;
    QProcess* manager = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    QProcess* other = net.start(otherHost, KELMO_USER_BIN, {}, otherFolder.path());
    LineLog otherSays(other, QProcess::StandardError, clock);
    const std::string name = VirtualLan::hostName(userHost).toStdString();
    const QByteArray merged = "Calendar of " + QByteArray(name.c_str()) + " merged";

    // From here on this thread is the user's computer.
    VirtualLan::Inside inside(net, userHost);
    test::ProgramFolder userFolder;
    test::DrivingAskService asked;
    TForm1 user(kelmoUserSettings());
    user.loaded();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return user.Online() && !user.Scheduler->ReadOnly() &&
                   managerSays.find("User " + QByteArray(name.c_str()) + " registered") &&
                   otherSays.find("which is read/write");
        },
        20000))
        << managerSays.all().toStdString() << otherSays.all().toStdString();

    user.ribbon().button("BarButton76")->click(); // Group By: None
    ASSERT_EQ(user.Scheduler->ViewOptions().grouping, gkNone);
    user.resize(1200, 900);
    user.show();
    user.Scheduler->GoToDate(static_cast<int>(kDay), gdmDay);
    QApplication::processEvents();
    SchedulerView* view = user.Scheduler->CurrentView();
    const QPointF at = PointAt(view, kDay + 9 * kHour);
    Mouse(view, QEvent::MouseButtonPress, at);
    Mouse(view, QEvent::MouseButtonRelease, at);
    Key(view, Qt::Key_D, "D");
    auto* typing = view->findChild<QLineEdit*>("InplaceEdit");
    ASSERT_NE(typing, nullptr);
    Type(typing, "entist");
    Key(typing, Qt::Key_Return);
    ASSERT_TRUE(holdsUsersEvent(user.Storage, name)) << "the event is the user's";

    const QString othersCalendar = QDir(otherFolder.path()).filePath("kelmoschLAN");
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.find(merged) && holdsUsersEvent(user.groupStorage(), name) &&
                   fileHoldsUsersEvent(othersCalendar, name);
        },
        20000))
        << managerSays.all().toStdString() << otherSays.all().toStdString();

    // A newcomer registers: the manager publishes the group calendar, which
    // the user loads into the own calendar as well.
    const int resourcesBefore = user.groupStorage().GetResourceCount();
    net.start(newcomerHost, KELMO_LAN_PEER_BIN,
              {"--send", VirtualLan::hostName(newcomerHost), "--rounds", "1"});
    ASSERT_TRUE(test::waitUntil(
        [&] { return user.groupStorage().GetResourceCount() == resourcesBefore + 1; }, 20000))
        << managerSays.all().toStdString();
    EXPECT_TRUE(holdsUsersEvent(user.Storage, name)) << "the own calendar keeps it";
    EXPECT_TRUE(holdsUsersEvent(user.groupStorage(), name));
    EXPECT_EQ(user.Storage.GetEventCount(), 1);
    EXPECT_TRUE(fileHoldsUsersEvent(othersCalendar, name));
    EXPECT_EQ(managerSays.count(merged), 1);
    EXPECT_EQ(manager->state(), QProcess::Running);
    EXPECT_EQ(other->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
