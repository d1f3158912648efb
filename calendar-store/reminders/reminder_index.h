// The copies of a reminders cache ordered by reminder key, so that every
// reminder finds its copy in one pass however long both lists are.
#pragma once

#include "calendar-store/lists/control_event_id.h"

#include <utility>
#include <vector>

namespace kelmo {

class TSchedulerFilteredEventList;
class TSchedulerControlEvent;

class TReminderCacheIndex {
public:
    explicit TReminderCacheIndex(const TSchedulerFilteredEventList& cache);
    // The copy the key names; none when the cache holds none.
    TSchedulerControlEvent* Find(const TSchedulerReminderEventID& key) const;

private:
    std::vector<std::pair<TSchedulerReminderEventID, TSchedulerControlEvent*>> items_;
};

} // namespace kelmo
