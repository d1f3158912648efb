#pragma once
// Which shown events collide: two that are not free, share a resource (or
// one has none) and overlap strictly (spans that only touch do not).
#include "platform/scheduler/control/event_cache.h"

#include <vector>

namespace kelmo {

// Sets the conflict mark of every event; events are in the cache's order
// (long events first, each part by start). Linear in the events and the
// resources each is shared with.
void markConflicts(std::vector<DisplayEvent>& events);

} // namespace kelmo
