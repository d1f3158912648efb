/*
 * Answers which days of a range hold events by counting events per day and turning the counts
 * above zero into a set. A repeated question with the same range and resources, and unchanged
 * store versions, gets the ready set back. Otherwise the counts are corrected for the events that
 * changed, or built anew when no usable listing exists.
 */
#include "platform/scheduler/control/event_days.h"

#include "calendar-store/core/storage.h"

#include <algorithm>

namespace kelmo {

void EventDays::setStorage(TCustomSchedulerStorage* storage) {
    storage_ = storage;
    list_.Init(first_, last_ + 1, storage);
    days_.clear();
    listed_ = false;
}

const std::set<int>& EventDays::days(int first, int last,
                                     const std::vector<SchedulerResource>& resources) {
    if (!storage_) {
        days_.clear();
        return days_;
    }
    if (first != first_ || last != last_ || !sameResourceIDs(resources, resources_))
        listed_ = false;
    const bool current = listed_ && changeVersion_ == storage_->ChangeVersion() &&
                         listingVersion_ == storage_->ListingVersion();
    if (current)
        return days_;
    first_ = first;
    last_ = last;
    resources_ = resources;
    // Until midnight after the last day: what begins there adds no day.
    const double finish = last + 1;
    list_.BeforeUpdate();
    int added = -1;
    // The callback takes copies off the counts before they go. A result of 0 or more is the index
    // of the first copy still to be counted; a negative one leads to the full listing below.
    if (listed_)
        added = list_.RelistChanged(first, finish, changeVersion_, listingVersion_,
                                    [this](const std::vector<TSchedulerControlEvent*>& going) {
                                        for (const TSchedulerControlEvent* copy : going)
                                            count(*copy, -1);
                                    });
    if (added < 0) {
        storage_->GetEvents(list_, first, finish);
        counts_.assign(last - first + 1, 0);
        added = 0;
    }
    for (int i = added; i < list_.GetCount(); ++i)
        count(*list_.GetEvent(i), 1);
    changeVersion_ = storage_->ChangeVersion();
    listingVersion_ = storage_->ListingVersion();
    listed_ = true;
    days_.clear();
    for (int day = first_; day <= last_; ++day) {
        if (counts_[day - first_] > 0)
            days_.insert(day);
    }
    return days_;
}

void EventDays::count(const TSchedulerControlEvent& copy, int step) {
    // An event from 10.75 to 12.0 counts on days 10 and 11, since 12 is not below its finish. One
    // from 10.0 to 10.0 never enters the loop and is counted by the test before it.
    const int start = WholeDays(copy.Start());
    const double finish = copy.Finish();
    // A day holds the event from its start until before it ends; one of no
    // length at midnight holds its day.
    if (finish == start && start >= first_ && start <= last_)
        counts_[start - first_] += step;
    for (int day = std::max(start, first_); day < finish && day <= last_; ++day)
        counts_[day - first_] += step;
}

} // namespace kelmo
