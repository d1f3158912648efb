/*
 * Sorts pointers to the cache's copies by reminder key once, then answers each lookup by binary
 * search. The index does not own the copies and must be built anew after the cache changes.
 */
#include "calendar-store/reminders/reminder_index.h"

#include "calendar-store/core/event_list.h"

#include <algorithm>

namespace kelmo {

namespace {
int CompareKeys(const TSchedulerReminderEventID& a, const TSchedulerReminderEventID& b) {
    if (int result = CompareControlEventIDs(a, b))
        return result;
    return a.ReminderDate() < b.ReminderDate() ? -1 : (b.ReminderDate() < a.ReminderDate());
}
} // namespace

TReminderCacheIndex::TReminderCacheIndex(const TSchedulerFilteredEventList& cache) {
    items_.reserve(cache.GetCount());
    for (int i = 0; i < cache.GetCount(); ++i)
        items_.emplace_back(TSchedulerReminderEventID(*cache.GetEvent(i)), cache.GetEvent(i));
    // A stable sort keeps copies with equal keys in cache order, so Find returns the first of
    // them.
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        return CompareKeys(a.first, b.first) < 0;
    });
}

TSchedulerControlEvent* TReminderCacheIndex::Find(const TSchedulerReminderEventID& key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const auto& item, const TSchedulerReminderEventID& k) {
                                   return CompareKeys(item.first, k) < 0;
                               });
    // lower_bound may stop at a larger key, which is no match.
    if (it == items_.end() || CompareKeys(it->first, key) != 0)
        return nullptr;
    return it->second;
}

} // namespace kelmo
