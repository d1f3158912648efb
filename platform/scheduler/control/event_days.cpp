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
    if (!listed_ ||
        list_.RelistChanged(first, finish, changeVersion_, listingVersion_) < 0)
        storage_->GetEvents(list_, first, finish);
    changeVersion_ = storage_->ChangeVersion();
    listingVersion_ = storage_->ListingVersion();
    listed_ = true;
    collect();
    return days_;
}

void EventDays::collect() {
    days_.clear();
    for (int i = 0; i < list_.GetCount(); ++i) {
        const TSchedulerControlEvent* copy = list_.GetEvent(i);
        const int start = WholeDays(copy->Start());
        const double finish = copy->Finish();
        // A day holds the event from its start until before it ends; one of no
        // length at midnight holds its day.
        if (finish == start && start >= first_ && start <= last_)
            days_.insert(start);
        for (int day = std::max(start, first_); day < finish && day <= last_; ++day)
            days_.insert(day);
    }
}

} // namespace kelmo
