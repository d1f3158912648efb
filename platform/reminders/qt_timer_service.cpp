#include "platform/reminders/qt_timer_service.h"

#include "platform/widgets/timer.h"

#include <algorithm>

namespace kelmo {

namespace {

class QtSchedulerTimer : public ISchedulerTimer {
public:
    QtSchedulerTimer(int intervalMs, std::function<void()> onTimer)
        // An interval of 0 would never fire; the engine means "at once".
        : timer_(new Timer(std::max(intervalMs, 1), true)) {
        QObject::connect(timer_, &Timer::timeout, [onTimer = std::move(onTimer)] { onTimer(); });
    }
    ~QtSchedulerTimer() override {
        // The engine may let its timer go from inside the timer's own call.
        timer_->setEnabled(false);
        QObject::disconnect(timer_, nullptr, nullptr, nullptr);
        timer_->deleteLater();
    }

private:
    Timer* timer_;
};

} // namespace

std::unique_ptr<ISchedulerTimer>
QtSchedulerTimerService::StartTimer(int intervalMs, std::function<void()> onTimer) {
    return std::make_unique<QtSchedulerTimer>(intervalMs, std::move(onTimer));
}

} // namespace kelmo
