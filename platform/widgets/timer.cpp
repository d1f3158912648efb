/*
 * Runs a QTimer exactly while the timer is enabled and its interval is positive; the setters store
 * their value and leave starting and stopping to update().
 */
#include "platform/widgets/timer.h"

namespace kelmo {

Timer::Timer(int intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval_(intervalMs), enabled_(enabled) {
    connect(&timer_, &QTimer::timeout, this, &Timer::timeout);
    update();
}

void Timer::setInterval(int intervalMs) {
    if (intervalMs == interval_)
        return;
    interval_ = intervalMs;
    // update() leaves an active timer alone, so without this stop the old interval would stay in
    // force.
    timer_.stop();
    update();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void Timer::update() {
    if (!enabled_ || interval_ <= 0) {
        timer_.stop();
    } else if (!timer_.isActive()) {
        timer_.start(interval_);
    }
}

} // namespace kelmo
