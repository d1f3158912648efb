/*
 * The default factory: gives no calculator, whatever the event, range or mode.
 */
#include "core/occurrences.h"

namespace kelmo {

std::unique_ptr<IOccurrenceCalculator> CreateOccurrenceCalculator(const TSchedulerEvent&, double,
                                                                  double, bool) {
    return nullptr;
}

} // namespace kelmo
