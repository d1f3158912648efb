#include "calendar-store/core/errors.h"

namespace kelmo {

void SchedulerError(const std::string& message) {
    throw EcxScheduler(message);
}

} // namespace kelmo
