/*
 * Checks when a Timer ticks by running the Qt event loop inside the test and reading a
 * QElapsedTimer beside it. A shared helper waits for one tick and gives the milliseconds it took,
 * or -1 when the limit passes first, so a result of 0 or more means the timer fired.
 */
#include "platform/widgets/timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using kelmo::Timer;

namespace {

int waitForTick(Timer& timer, int limitMs) {
    bool ticked = false;
    const auto connection = QObject::connect(&timer, &Timer::timeout, [&] { ticked = true; });
    QElapsedTimer clock;
    clock.start();
    while (!ticked && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The handler writes to a local of this call, while the timer lives on and may be waited for
    // again.
    QObject::disconnect(connection);
    return ticked ? static_cast<int>(clock.elapsed()) : -1;
}

TEST(Timer, EnablingARunningTimerDoesNotRestartIt) {
    Timer timer(300, true);
    QElapsedTimer clock;
    clock.start();
    // Keep enabling it; a restarting timer would never fire.
    bool ticked = false;
    QObject::connect(&timer, &Timer::timeout, [&] { ticked = true; });
    while (!ticked && clock.elapsed() < 2000) {
        timer.setEnabled(true);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    EXPECT_TRUE(ticked);
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(Timer, DisabledOrZeroIntervalNeverFires) {
    Timer disabled(10, false);
    EXPECT_FALSE(disabled.running());
    EXPECT_EQ(waitForTick(disabled, 100), -1);
    Timer zero(0, true);
    EXPECT_FALSE(zero.running());
    disabled.setEnabled(true);
    EXPECT_TRUE(disabled.running());
    EXPECT_GE(waitForTick(disabled, 1000), 0);
}

TEST(Timer, NewIntervalRestartsARunningTimer) {
    Timer timer(60000, true);
    // A tick within the second is possible only if the pending 60000 ms wait is dropped.
    timer.setInterval(10);
    EXPECT_GE(waitForTick(timer, 1000), 0);
    EXPECT_EQ(timer.interval(), 10);
}

} // namespace
