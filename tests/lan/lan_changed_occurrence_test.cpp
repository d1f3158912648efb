// The life cycle of a changed occurrence on a virtual LAN with a real
// KelmoManager and a second real KelmoUser: a user gives one occurrence of a
// weekly series a label of its own through the event's pop-up menu, the
// manager merges and publishes the change, the user program is closed and
// started again in its program folder. The series, that occurrence with its
// subject among it, shows as the user left it: in the other user's published
// calendar, in the restarted program's calendars loaded from its own files,
// and after the restarted program's first download.
#include "calendar-store/core/event.h"
#include "platform/app/ask_service.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/support/driving_ask_service.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;
using test::PointAt;
using test::ShownEvents;
using testing::Contains;
using testing::HasSubstr;

constexpr double kFirstMonday = 46006; // 2025-12-08
constexpr double kHour = 1.0 / 24;
constexpr int kShownDays = 35;

// The user's stand-up on Mondays 09:00-10:00, the second Monday deleted and
// the third moved to 11:00.
void addStandUp(TSchedulerStorage& store, const std::string& user) {
    TSchedulerEvent* pattern = store.createEvent();
    pattern->SetCaption("Stand-up");
    pattern->SetLocation("Room 4");
    pattern->SetMessage("agenda");
    pattern->SetStart(kFirstMonday + 9 * kHour);
    pattern->SetFinish(kFirstMonday + 10 * kHour);
    pattern->SetResourceID(Variant(user));
    pattern->SetCustomFieldValueByName("FLblOwner",
                                       Variant("Created by " + user + " on 08.12.2025 at 8:12:03"));
    pattern->SetEventType(etPattern);
    TSchedulerEventRecurrenceInfo& info = pattern->RecurrenceInfo();
    info.SetRecurrence(reWeekly);
    info.SetOccurDays(1u << 1);
    info.SetCount(-1);
    pattern->Post();
    store.CreateOccurrence(pattern, kFirstMonday + 7, etException)->Post();
    TSchedulerEvent* moved = store.CreateOccurrence(pattern, kFirstMonday + 14, etCustom);
    moved->MoveTo(kFirstMonday + 14 + 11 * kHour);
    moved->Post();
}

// Chooses a label from the pop-up menu of the event at the point.
void labelAs(SchedulerView* view, QPointF at, const QString& label) {
    QTimer::singleShot(0, [label] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions()) {
            if (item->text() != "&Label As")
                continue;
            for (QAction* choice : item->menu()->actions()) {
                if (choice->text() == label)
                    choice->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at.toPoint(), view->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(view, &event);
}

std::vector<std::string> shownIn(const QString& calendarFile) {
    try {
        return ShownEvents(*CalendarFileReader(calendarFile.toStdString())
                                .LoadEvents(LoadFallback::WithoutSyncIDField),
                           kFirstMonday, kShownDays);
    } catch (const std::exception&) {
        return {};
    }
}

TEST(LanChangedOccurrence, ALabelledOccurrenceKeepsItsSubjectWhenTheUserStartsAgain) {
    const QString why = lan::unavailableReason();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir managerFolder, otherFolder;
    VirtualLan net(3);
    const int managerHost = 0, userHost = 1, otherHost = 2;
    QProcess* manager = net.start(managerHost, KELMO_MANAGER_BIN, {}, managerFolder.path());
    LineLog managerSays(manager, QProcess::StandardError, clock);
    QProcess* other = net.start(otherHost, KELMO_USER_BIN, {}, otherFolder.path());
    LineLog otherSays(other, QProcess::StandardError, clock);
    const QByteArray name = VirtualLan::hostName(userHost).toLatin1();
    const QByteArray merged = "Calendar of " + name + " merged";
    const QString othersCalendar = QDir(otherFolder.path()).filePath("kelmoschLAN");

    // From here on this thread is the user's computer.
    VirtualLan::Inside inside(net, userHost);
    test::ProgramFolder userFolder;
    test::DrivingAskService asked;
    auto user = std::make_unique<TForm1>(kelmoUserSettings());
    user->loaded();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return user->Online() && !user->Scheduler->ReadOnly() &&
                   managerSays.find("User " + name + " registered") &&
                   otherSays.find("which is read/write");
        },
        20000))
        << managerSays.all().toStdString() << otherSays.all().toStdString();
    addStandUp(user->Storage, name.toStdString());
    ASSERT_TRUE(user->exchange().personalCalendarChanged());
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.count(merged) == 1 &&
                   ShownEvents(user->groupStorage(), kFirstMonday, kShownDays).size() == 4;
        },
        20000))
        << managerSays.all().toStdString();

    // The fourth Monday is labelled "Important" (label colour 8689404).
    const double fourthMonday = kFirstMonday + 21;
    user->resize(1200, 900);
    user->show();
    user->Scheduler->GoToDate(static_cast<int>(fourthMonday), gdmDay);
    QApplication::processEvents();
    SchedulerView* view = user->Scheduler->CurrentView();
    labelAs(view, PointAt(view, fourthMonday + 9.5 * kHour), "Important");
    const std::vector<std::string> shown = ShownEvents(user->Storage, kFirstMonday, kShownDays);
    ASSERT_THAT(shown, Contains(HasSubstr("| Stand-up | 8689404 | Room 4 | agenda |")));
    const auto labelled = [](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find(" | 8689404 | ") != std::string::npos;
        });
    };
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.count(merged) == 2 &&
                   labelled(ShownEvents(user->groupStorage(), kFirstMonday, kShownDays)) &&
                   labelled(shownIn(othersCalendar));
        },
        20000))
        << managerSays.all().toStdString();
    EXPECT_EQ(ShownEvents(user->groupStorage(), kFirstMonday, kShownDays), shown)
        << "the group calendar after the merge";
    EXPECT_EQ(shownIn(othersCalendar), shown) << "the other user's group calendar";

    // The user program is closed, without saving the calendar as a file,
    // and started again.
    asked.answer(AskButton::No); // "Save changes before quitting?"
    user->close();
    user.reset();
    user = std::make_unique<TForm1>(kelmoUserSettings());
    int downloads = 0;
    QObject::connect(&user->transfer(), &GroupCalendarTransfer::downloadEnded,
                     [&](bool whole) { downloads += whole; });
    user->loaded();
    EXPECT_EQ(ShownEvents(user->Storage, kFirstMonday, kShownDays), shown)
        << "the personal calendar from the program's files";
    EXPECT_EQ(ShownEvents(user->groupStorage(), kFirstMonday, kShownDays), shown)
        << "the group calendar from the program's files";
    ASSERT_TRUE(test::waitUntil([&] { return user->Online() && downloads >= 1; }, 20000))
        << managerSays.all().toStdString();
    EXPECT_EQ(ShownEvents(user->Storage, kFirstMonday, kShownDays), shown)
        << "the personal calendar after the first download";
    EXPECT_EQ(ShownEvents(user->groupStorage(), kFirstMonday, kShownDays), shown)
        << "the group calendar after the first download";
    EXPECT_EQ(manager->state(), QProcess::Running);
    EXPECT_EQ(other->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
