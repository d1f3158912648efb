#pragma once
// The engine's timers on the event loop: each one a program timer that calls
// back until the engine lets it go.
#include "calendar-store/core/services.h"

#include <functional>
#include <memory>

namespace kelmo {

class QtSchedulerTimerService : public ISchedulerTimerService {
public:
    std::unique_ptr<ISchedulerTimer> StartTimer(int intervalMs,
                                                std::function<void()> onTimer) override;
};

} // namespace kelmo
