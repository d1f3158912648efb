/*
 * Holds the pause as its only state: 0, then 100, 200 and so on to 25600, then 30000.
 */
#include "shared-app/exchange/retry_pause.h"

#include <algorithm>

namespace kelmo {

int RetryPause::failed() {
    pauseMs_ = pauseMs_ == 0 ? kFirstMs : std::min(2 * pauseMs_, kLongestMs);
    return pauseMs_;
}

bool RetryPause::succeeded() {
    const bool wasFailing = failing();
    pauseMs_ = 0;
    return wasFailing;
}

} // namespace kelmo
