// Edits that meet the network, on a virtual LAN. A user who drags an event
// while the manager publishes keeps the change: it goes up when the drag
// ends, before the received calendar is loaded, and comes back in the
// manager's next publication. A manager who drags an event makes the users'
// calendars read-only from the start of the drag until the publication after
// the drop, which they load.
#include "calendar-store/core/event.h"
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "manager-app/manager_program.h"
#include "manager-app/resources/rights_model.h"
#include "shared-app/calendar/calendar_file_reader.h"
#include "tests/lan/support/line_log.h"
#include "tests/lan/support/virtual_lan.h"
#include "tests/platform/scheduler_test_support.h"
#include "tests/support/driving_ask_service.h"
#include "tests/support/wait_until.h"
#include "tests/user-app/isolated_form.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/transfer/group_calendar_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

#if defined(KELMO_USER_BIN) && defined(KELMO_MANAGER_BIN)

namespace kelmo {
namespace {

using lan::LineLog;
using lan::VirtualLan;
using test::Mouse;
using test::PointAt;

// Times are day numbers with the time of day as the fraction, so kDay + 9 * kHour is 09:00 on that
// day.
const double kDay = 46010; // a day in December 2025
const double kHour = 1.0 / 24;
// Part of the line the user program logs when it has loaded a group calendar. The manager test
// counts these lines to see whether and when a publication was loaded.
const QByteArray kLoaded = "Group calendar loaded:";

// The start of the event of the caption, also read from a calendar file.
std::optional<double> startOf(const TSchedulerStorage& store, const std::string& caption) {
    // The first event with the caption wins, so the tests give their events captions that differ.
    // An empty result means that there is none, which a waiting test takes as "not yet".
    for (int index = 0; index < store.GetEventCount(); ++index) {
        if (store.GetEvent(index)->Caption() == caption)
            return store.GetEvent(index)->Start();
    }
    return std::nullopt;
}

std::optional<double> startIn(const QString& calendarFile, const std::string& caption) {
    // A file that cannot be read or loaded gives an empty result instead of ending the test. The
    // waits below poll with this function, so they simply try again until the calendar is there.
    try {
        return startOf(*CalendarFileReader(calendarFile.toStdString())
                            .LoadEvents(LoadFallback::WithoutSyncIDField),
                       caption);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool sameTime(std::optional<double> time, double expected) {
    // Hours are fractions such as 9/24 that a double cannot hold exactly, so times are compared
    // with a tolerance of 1e-6 day, less than a tenth of a second. An absent time equals nothing.
    return time && std::abs(*time - expected) < 1e-6;
}

// The middle of the shown event of the caption.
QPointF shownEvent(TScheduler& scheduler, const std::string& caption) {
    // The index in the cache is also the index the view uses for its rectangles. An event that is
    // not on show fails the test, but the helper still returns, with the point (0, 0).
    SchedulerEventCache& events = scheduler.Events();
    for (int index = 0; index < events.count(); ++index) {
        if (events.at(index).caption.toStdString() == caption)
            return scheduler.CurrentView()->rectOfEvent(index).center();
    }
    ADD_FAILURE() << caption << " is not shown";
    return {};
}

// The middle of the time cell that starts at the date-time, in the column of
// the point: a drag there keeps the event's resource.
QPointF cellInColumn(const SchedulerView* view, QPointF column, double dateTime) {
    // Walks down the column one pixel at a time to the first row whose timed cell starts at the
    // date-time, then on to the last row of the same cell. A cell covering y = 300 to 319 gives
    // 309.5. All-day cells are passed over, as they stand for no time of day.
    for (int y = 0; y < view->height(); ++y) {
        const SchedulerCell cell = view->cellAt(QPointF(column.x(), y));
        if (cell.valid && !cell.allDay && std::abs(cell.start - dateTime) < 1e-6) {
            int bottom = y;
            while (bottom + 1 < view->height() &&
                   view->cellAt(QPointF(column.x(), bottom + 1)).start == cell.start)
                ++bottom;
            return QPointF(column.x(), (y + bottom) / 2.0);
        }
    }
    ADD_FAILURE() << "no cell at " << dateTime;
    return {};
}

// Grabs the event and holds it over the point, the button still down.
void holdOver(SchedulerView* view, QPointF from, QPointF to) {
    // No release is sent, so the drag stays open until the caller sends one. A move event names no
    // button as its cause but lists the left one as held, which is what tells it from plain
    // hovering. Both events are delivered before the function returns, so the state of the drag
    // can be checked at once.
    Mouse(view, QEvent::MouseButtonPress, from);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(view, &move);
}

void showDay(RibbonForm& window, TScheduler& scheduler) {
    // The fixed size and the processed events settle the layout. Points are to be taken from the
    // view after this call, since a later resize would move the cells.
    window.resize(1200, 900);
    window.show();
    scheduler.GoToDate(static_cast<int>(kDay), gdmDay);
    QApplication::processEvents();
}

// The folders are members, so they outlive the virtual LAN in the test body and with it the
// programs that run in them. The clock is handed to the line logs and also read directly, which
// makes a logged time and a time taken in the test comparable.
class LanEditGuards : public testing::Test {
protected:
    void SetUp() override {
        const QString why = lan::unavailableReason();
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        clock_.start();
    }

    QTemporaryDir managerFolder_, userFolder_;
    QElapsedTimer clock_;
};

// Here the user is the form in this process, while the manager is a separate program seen through
// its log and its published file. The event goes 09:00 up, 09:00 back, is dragged to 11:00 during
// a publication, goes up again and comes back at 11:00.
TEST_F(LanEditGuards, AUserEditThatAPublicationArrivesDuringGoesUpAndComesBack) {
    VirtualLan net(3);
    QProcess* manager = net.start(0, KELMO_MANAGER_BIN, {}, managerFolder_.path());
    LineLog managerSays(manager, QProcess::StandardError, clock_);
    const QByteArray name = VirtualLan::hostName(1).toLatin1();
    const QByteArray newcomer = VirtualLan::hostName(2).toLatin1();
    // The manager logs this line when it has merged an upload of the user. A count of 1 stands for
    // the first upload and 2 for the one after the drop.
    const QByteArray merged = "Calendar of " + name + " merged";

    // From here on this thread is the user's computer.
    VirtualLan::Inside inside(net, 1);
    // The program folder becomes the current directory, where the test later looks for the
    // calendar files. It is made before the form and so is still there while the form is being
    // destroyed.
    test::ProgramFolder userFolder;
    test::DrivingAskService asked;
    TForm1 user(kelmoUserSettings());
    user.loaded();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // An edit makes sense once the user is online, its calendar may be written and the
            // manager knows it, so the test waits for these three together.
            return user.Online() && !user.Scheduler->ReadOnly() &&
                   managerSays.find("User " + name + " registered");
        },
        20000))
        << managerSays.all().toStdString();
    TSchedulerEvent* dentist = user.Storage.createEvent();
    dentist->SetCaption("Dentist");
    dentist->SetStart(kDay + 9 * kHour);
    dentist->SetFinish(kDay + 10 * kHour);
    dentist->SetResourceID(Variant(user.MyName));
    dentist->Post();
    ASSERT_TRUE(user.exchange().personalCalendarChanged());
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // The event has to make the full round trip before the drag, so that manager and user
            // agree on 09:00 and any later 11:00 can come from the drop alone.
            return managerSays.count(merged) == 1 &&
                   sameTime(startOf(user.groupStorage(), "Dentist"), kDay + 9 * kHour);
        },
        20000))
        << managerSays.all().toStdString();
    showDay(user, *user.Scheduler);

    // The drag is held while a new computer makes the manager publish.
    SchedulerView* view = user.Scheduler->CurrentView();
    // The event is grabbed at its middle, 09:30, and held at 11:30. That is a shift of two hours,
    // so its start moves from 09:00 to 11:00.
    const QPointF to = PointAt(view, kDay + 11.5 * kHour);
    holdOver(view, shownEvent(*user.Scheduler, "Dentist"), to);
    ASSERT_TRUE(user.exchange().EventEditing());
    // Connected after the earlier downloads, so the count covers those that end during the drag. A
    // download that is not whole adds zero.
    int downloads = 0;
    QObject::connect(&user.transfer(), &GroupCalendarTransfer::downloadEnded,
                     [&](bool whole) { downloads += whole; });
    // The peer announces the name of the third computer once. The manager registers it and
    // publishes, which provides a publication in the middle of the drag without touching the
    // event.
    net.start(2, KELMO_LAN_PEER_BIN, {"--send", QString::fromLatin1(newcomer), "--rounds", "1"});
    const QString received = QDir::current().filePath("kelmoschLAN");
    // Both conditions matter: the new file has arrived completely, and loading it has been put off
    // because an event is being edited.
    ASSERT_TRUE(test::waitUntil(
        [&] { return user.exchange().GroupReloadPending() && downloads == 1; }, 20000))
        << managerSays.all().toStdString();
    EXPECT_EQ(CalendarFileReader(received.toStdString()).Value(newcomer.toStdString(), "Rt"), "W")
        << "the newcomer's registration was published";
    EXPECT_TRUE(sameTime(startIn(received, "Dentist"), kDay + 9 * kHour))
        << "published before the drop";

    // The release is handled before this call returns, and no events run between the checks that
    // follow. They therefore show that the end of the drag itself writes the upload and loads the
    // waiting calendar.
    Mouse(view, QEvent::MouseButtonRelease, to);
    EXPECT_FALSE(user.exchange().EventEditing());
    EXPECT_FALSE(user.exchange().GroupReloadPending());
    EXPECT_TRUE(sameTime(startOf(user.Storage, "Dentist"), kDay + 11 * kHour));
    // The upload file already holds 11:00 although the received calendar still said 09:00. With
    // the loading first, the older time would have met the move before it was written out.
    EXPECT_TRUE(
        sameTime(startIn(QDir::current().filePath("kelmoschLAN2"), "Dentist"), kDay + 11 * kHour))
        << "uploaded before the received calendar was loaded";
    // Three resources, one for each computer on the LAN: the newcomer is in the received calendar,
    // so its presence shows that this calendar was loaded.
    EXPECT_EQ(user.groupStorage().GetResourceCount(), 3) << "the received calendar is loaded";

    // The manager merges the upload and publishes it back.
    const QString published = QDir(managerFolder_.path()).filePath("kelmoschLAN");
    ASSERT_TRUE(test::waitUntil(
        [&] {
            return managerSays.count(merged) == 2 &&
                   sameTime(startOf(user.groupStorage(), "Dentist"), kDay + 11 * kHour);
        },
        20000))
        << managerSays.all().toStdString();
    EXPECT_TRUE(sameTime(startIn(published, "Dentist"), kDay + 11 * kHour));
    EXPECT_TRUE(sameTime(startOf(user.Storage, "Dentist"), kDay + 11 * kHour));
    // Still a single event: the copy that comes back from the manager is matched with the user's
    // own and not added beside it.
    EXPECT_EQ(user.Storage.GetEventCount(), 1);
    EXPECT_FALSE(user.Scheduler->ReadOnly());
    EXPECT_EQ(manager->state(), QProcess::Running);
}

// The roles are swapped: the manager is the form in this process and the user is a separate
// program, followed through its log and the calendar file in its folder.
TEST_F(LanEditGuards, AManagerDragMakesTheUserReadOnlyUntilItLoadsThePublication) {
    VirtualLan net(2);
    QProcess* program = net.start(1, KELMO_USER_BIN, {}, userFolder_.path());
    LineLog userSays(program, QProcess::StandardError, clock_);
    const std::string user = VirtualLan::hostName(1).toStdString();
    const QString received = QDir(userFolder_.path()).filePath("kelmoschLAN");

    // From here on this thread is the manager's computer.
    VirtualLan::Inside inside(net, 0);
    test::ProgramFolder managerFolder;
    test::DrivingAskService asked;
    ManagerForm manager(kelmoManagerSettings());
    manager.loaded();
    ASSERT_TRUE(test::waitUntil(
        [&] {
            // Both sides must be ready: the manager has a row for the user in its rights, and the
            // user has loaded a calendar it may write. The later change to read-only is then
            // caused by the drag.
            return manager.rights().findName(user, false) >= 0 &&
                   userSays.all().contains("which is read/write");
        },
        20000))
        << userSays.all().toStdString();

    // An event of the manager's and the user's, published to the user.
    TSchedulerEvent* review = manager.Storage.createEvent();
    review->SetCaption("Review");
    review->SetStart(kDay + 13 * kHour);
    review->SetFinish(kDay + 14 * kHour);
    // Shared with both resources, so the event also counts in the user's personal calendar, which
    // is what the log line with "1 in the personal calendar" confirms.
    review->ShareWithResource(Variant(manager.MyName));
    review->ShareWithResource(Variant(user));
    review->Post();
    manager.exchange().CalendarPeredacha->setEnabled(true);
    ASSERT_TRUE(test::waitUntil(
        [&] { return sameTime(startIn(received, "Review"), kDay + 13 * kHour); }, 20000))
        << userSays.all().toStdString();
    // The arrival of the file does not yet mean that it is loaded, so the log is awaited as well.
    // Otherwise this load could be counted as one made during the drag.
    ASSERT_TRUE(
        test::waitUntil([&] { return userSays.count("1 in the personal calendar") == 1; }, 20000))
        << userSays.all().toStdString();
    showDay(manager, *manager.Scheduler);

    SchedulerView* view = manager.Scheduler->CurrentView();
    const QPointF from = shownEvent(*manager.Scheduler, "Review");
    // From the middle at 13:30 to the cell at 11:30 is a shift of two hours back, so the start
    // goes from 13:00 to 11:00.
    const QPointF to = cellInColumn(view, from, kDay + 11.5 * kHour);
    holdOver(view, from, to);
    ASSERT_TRUE(manager.exchange().EventEditing());
    // The button is still down here, so the user learns of the lock from the start of the drag and
    // not from its result.
    ASSERT_TRUE(test::waitUntil(
        [&] { return userSays.find("the own calendar is read-only").has_value(); }, 10000))
        << userSays.all().toStdString();
    // Taken once the user has reported the lock. The count must stay the same while events run on,
    // and it is the base for the single load expected after the drop.
    const int loadsBefore = userSays.count(kLoaded);
    test::runEvents(500);
    EXPECT_EQ(userSays.count(kLoaded), loadsBefore) << "nothing is published during the drag";

    Mouse(view, QEvent::MouseButtonRelease, to);
    // Read right after the release has been handled, on the clock the log uses for its lines, so
    // the two times can be subtracted below.
    const qint64 droppedAt = clock_.elapsed();
    EXPECT_TRUE(sameTime(review->Start(), kDay + 11 * kHour));
    ASSERT_TRUE(test::waitUntil([&] { return userSays.count(kLoaded) == loadsBefore + 1; }, 20000))
        << userSays.all().toStdString();
    // The wait above has seen at least one such line, so the result holds a value and the search
    // from the end below finds a line.
    const qint64 reloadedAt = *userSays.last(kLoaded);
    const QList<QByteArray> lines = userSays.all().split('\n');
    const QByteArray lastLoad =
        *std::find_if(lines.crbegin(), lines.crend(),
                      [](const QByteArray& line) { return line.contains(kLoaded); });
    // The newest load line must show two things at once: the event is still in the personal
    // calendar, and the lock is gone.
    EXPECT_TRUE(lastLoad.contains("1 in the personal calendar, which is read/write"))
        << lastLoad.toStdString();
    EXPECT_TRUE(sameTime(startIn(received, "Review"), kDay + 11 * kHour))
        << "the user's group calendar holds the move";
    std::printf("Drop in the manager to the user's reload: %lld ms\n",
                static_cast<long long>(reloadedAt - droppedAt));
    // Reported, not bounded: a loaded machine must not fail this test.
    RecordProperty("drop_to_reload_ms", static_cast<int>(reloadedAt - droppedAt));
    EXPECT_EQ(program->state(), QProcess::Running);
}

} // namespace
} // namespace kelmo

#endif
