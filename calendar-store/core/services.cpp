/*
 * Reads the system clock as local time, in days since 1899-12-30 with the time of day as the
 * fraction.
 */
#include "calendar-store/core/services.h"

#include <ctime>

namespace kelmo {

namespace {
// Days from 1899-12-30 to 1970-01-01.
constexpr double kUnixEpochDay = 25569.0;
} // namespace

double SystemClock::Now() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = static_cast<double>(now.tv_sec) + local.tm_gmtoff + now.tv_nsec / 1e9;
    return kUnixEpochDay + seconds / 86400.0;
}

int SystemClock::TimeZoneBiasMinutes() const {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    // The sign is turned round: two hours east of UTC gives -7200 / 60 = -120.
    return static_cast<int>(-local.tm_gmtoff / 60);
}

} // namespace kelmo
