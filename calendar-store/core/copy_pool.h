// The memory of the copies one list makes, kept from one listing to the next:
// a listing takes its copies' memory one slot after another, freeing a copy
// only marks its slot free, and the next listing (after Restart) takes the
// same memory again.
#pragma once

#include "calendar-store/core/control_event.h"
#include "calendar-store/core/object_pool.h"

namespace kelmo {

using TCopyPool = TObjectPool<TSchedulerControlEvent>;

} // namespace kelmo
