#include "calendar-store/reminders/time_change.h"

#include <algorithm>
#include <vector>

namespace kelmo {

namespace {
// All on the window thread, as every store.
std::vector<ISystemTimeChangeListener*>& Listeners() {
    static std::vector<ISystemTimeChangeListener*> listeners;
    return listeners;
}
} // namespace

void SubscribeSystemTimeChange(ISystemTimeChangeListener* listener) {
    Listeners().push_back(listener);
}

void UnsubscribeSystemTimeChange(ISystemTimeChangeListener* listener) {
    std::erase(Listeners(), listener);
}

void NotifySystemTimeChanged() {
    // A listener may leave (or another join) while told.
    const std::vector<ISystemTimeChangeListener*> listeners = Listeners();
    for (ISystemTimeChangeListener* listener : listeners) {
        if (std::find(Listeners().begin(), Listeners().end(), listener) != Listeners().end())
            listener->SystemTimeChanged();
    }
}

} // namespace kelmo
