#pragma once
// The days on which a store holds events, for the date navigator's months. It
// keeps copies of its own for the months asked, which follow changes of single
// events as the views' copies do, so that a change does not list every month
// again.
#include "calendar-store/lists/cached_event_list.h"
#include "platform/scheduler/control/event_cache.h"

#include <cstdint>
#include <set>
#include <vector>

namespace kelmo {

class EventDays {
public:
    void setStorage(TCustomSchedulerStorage* storage);
    // Days since 1899-12-30 in [first, last] on which an event of the store
    // lies, one of the given resources' or one without resource.
    const std::set<int>& days(int first, int last, const std::vector<SchedulerResource>& resources);
    // The next question lists every event again.
    void invalidate() { listed_ = false; }

private:
    // Adds step to the count of each day of [first_, last_] the copy lies on.
    void count(const TSchedulerControlEvent& copy, int step);

    TCustomSchedulerStorage* storage_ = nullptr;
    TSchedulerCachedEventList list_;
    std::vector<SchedulerResource> resources_;
    std::vector<int> counts_; // events per day of [first_, last_]
    std::set<int> days_;
    int first_ = 0;
    int last_ = -1;
    bool listed_ = false;
    std::uint64_t changeVersion_ = 0;
    std::uint64_t listingVersion_ = 0;
};

} // namespace kelmo
