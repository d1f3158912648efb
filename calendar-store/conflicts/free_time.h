// Searching a store for the first time at which an event could take place
// without colliding, looking MaxCheckedDuration days ahead. Each returns
// whether it found a place; start and finish are set only then.
#pragma once

#include "calendar-store/core/variant.h"

namespace kelmo {

class TCustomSchedulerStorage;
class TSchedulerEvent;

// The first run of duration whole days (0: the days from start to finish, at
// least one) without busy events, starting on one of the 31 days from start.
bool FindAvailableAllDay(TCustomSchedulerStorage& storage, double& start, double& finish,
                         const Variant& resourceID, bool resourceLessRule, double duration);
// The first free span of duration (0: finish - start) at or after start;
// all-day events look for whole days.
bool FindAvailableTime(TCustomSchedulerStorage& storage, double& start, double& finish, bool allDay,
                       const Variant& resourceID, bool resourceLessRule, double duration,
                       TSchedulerEvent* exceptEvent);
// A place for an event that has conflicts: a later free span for a single
// event; for a series, the first shift in steps of 10 minutes, up to a day,
// at which no occurrence collides (the series itself is left unchanged).
bool FindAvailableTime(TCustomSchedulerStorage& storage, TSchedulerEvent& event,
                       bool resourceLessRule, double& start, double& finish);

} // namespace kelmo
