/*
 * Runs the real Qt event loop for short spans to check that timers repeat until their handle is
 * released and that a clock watcher does not fire on its own.
 */
#include "platform/reminders/clock_change_watcher.h"
#include "platform/reminders/qt_timer_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

void RunEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

TEST(ReminderServices, TimerRepeatsUntilReleasedEvenFromItsOwnCall) {
    QtSchedulerTimerService service;
    int repeating = 0;
    auto keep = service.StartTimer(10, [&] { ++repeating; });
    // Declared before the timer starts so that the callback can release its own handle while it is
    // still running.
    std::unique_ptr<ISchedulerTimer> once;
    int onceCalls = 0;
    once = service.StartTimer(10, [&] {
        ++onceCalls;
        once.reset();
    });
    RunEventsFor(150);
    // About fifteen calls would fit; asking for two tolerates a slow machine.
    EXPECT_GE(repeating, 2);
    EXPECT_EQ(onceCalls, 1);
    keep.reset();
    const int before = repeating;
    RunEventsFor(50);
    EXPECT_EQ(repeating, before);
}

TEST(ReminderServices, ClockWatcherArmsWithoutFiring) {
    ClockChangeWatcher watcher;
    EXPECT_TRUE(watcher.watching());
    int changes = 0;
    QObject::connect(&watcher, &ClockChangeWatcher::clockChanged, [&] { ++changes; });
    RunEventsFor(30);
    EXPECT_EQ(changes, 0);
}

} // namespace
} // namespace kelmo
