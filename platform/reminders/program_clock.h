#pragma once
// The clock of a program's calendars: the machine's own clock and time zone,
// unless another source of the time is put in (a test's fixed time).
#include "calendar-store/core/services.h"

#include <functional>

namespace kelmo {

class ProgramClock : public ISchedulerClock {
public:
    // Local date and time as days since 1899-12-30; empty: the machine's clock.
    std::function<double()> now;

    double Now() const override { return now ? now() : machine_.Now(); }
    int TimeZoneBiasMinutes() const override { return machine_.TimeZoneBiasMinutes(); }

private:
    SystemClock machine_;
};

} // namespace kelmo
