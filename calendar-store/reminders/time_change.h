// The notice that the system clock or time zone was changed. The platform
// watches the clock and calls NotifySystemTimeChanged; every reminders engine
// subscribes while it lives and refreshes on the notice.
#pragma once

namespace kelmo {

class ISystemTimeChangeListener {
public:
    virtual void SystemTimeChanged() = 0;

protected:
    ~ISystemTimeChangeListener() = default;
};

void SubscribeSystemTimeChange(ISystemTimeChangeListener* listener);
void UnsubscribeSystemTimeChange(ISystemTimeChangeListener* listener);
void NotifySystemTimeChanged();

} // namespace kelmo
