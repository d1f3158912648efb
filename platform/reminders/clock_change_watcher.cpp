/*
 * Uses a Linux timer descriptor that the kernel cancels when the real-time clock is set. The
 * socket notifier brings the cancellation into the Qt event loop, where the reminders code is told
 * first and the signal follows. If the timer cannot be created or armed, the object stays idle
 * with fd_ at -1.
 */
#include "platform/reminders/clock_change_watcher.h"

#include "calendar-store/reminders/time_change.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kelmo {

ClockChangeWatcher::ClockChangeWatcher(QObject* parent) : QObject(parent) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0)
        return;
    if (!arm()) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ClockChangeWatcher::onReadable);
}

ClockChangeWatcher::~ClockChangeWatcher() {
    // The notifier goes first, so that it does not watch a closed descriptor.
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

bool ClockChangeWatcher::arm() {
    // An absolute expiry that never comes; only its cancellation by a change
    // of the clock makes the descriptor readable.
    itimerspec expiry{};
    expiry.it_value.tv_sec = static_cast<time_t>(INT32_MAX);
    return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
}

void ClockChangeWatcher::onReadable() {
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
    const bool changed = got < 0 && errno == ECANCELED;
    // Nothing was pending, and the timer is still set.
    if (got < 0 && errno == EAGAIN)
        return;
    // This may overwrite errno, so the outcome of the read is kept in changed beforehand.
    arm();
    if (changed) {
        NotifySystemTimeChanged();
        emit clockChanged();
    }
}

} // namespace kelmo
