/*
 * Throws the store's exceptions; neither function returns, so callers need no code for the case
 * after a call.
 */
#include "calendar-store/core/errors.h"

namespace kelmo {

void SchedulerError(const std::string& message) {
    throw EScheduler(message);
}

void IndexError(long long index, std::size_t count) {
    throw std::out_of_range("List index out of range: " + std::to_string(index) + " (count " +
                            std::to_string(count) + ")");
}

} // namespace kelmo
