// What the engine needs from its surroundings, injected so that the engine
// stays free of any user-interface library and its timing can be tested
// without waiting: the current local time and time zone, and one-shot timers.
#pragma once

#include <functional>
#include <memory>

namespace kelmo {

class ISchedulerClock {
public:
    virtual ~ISchedulerClock() = default;
    // Local date and time as days since 1899-12-30 00:00.
    virtual double Now() const = 0;
    // Minutes to add to local time to get UTC (as the Windows zone bias).
    virtual int TimeZoneBiasMinutes() const = 0;
};

// The machine's own clock and zone.
class SystemClock : public ISchedulerClock {
public:
    double Now() const override;
    int TimeZoneBiasMinutes() const override;
};

// A running timer; destroying it stops it.
class ISchedulerTimer {
public:
    virtual ~ISchedulerTimer() = default;
};

class ISchedulerTimerService {
public:
    virtual ~ISchedulerTimerService() = default;
    // Calls onTimer every intervalMs milliseconds until the timer is destroyed.
    // The call comes from the event loop, never from inside StartTimer, and
    // onTimer may destroy the timer that called it.
    virtual std::unique_ptr<ISchedulerTimer> StartTimer(int intervalMs,
                                                        std::function<void()> onTimer) = 0;
};

} // namespace kelmo
