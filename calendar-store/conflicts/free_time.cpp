/*
 * Looks for a time at which an event fits. Whole days are tried one by one against the store's
 * events, while timed spans are picked from the free ranges of a single conflict calculation. The
 * overload for an event first asks Conflicts, then hands a single event to the general search, or
 * shifts a series step by step until it no longer collides. In the first two searches start and
 * finish are both the place to begin and the result.
 */
#include "calendar-store/conflicts/free_time.h"

#include "calendar-store/conflicts/conflicts_info.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr double kTenMinutes = 10.0 / 1440.0;
// 144 steps of ten minutes make 1440 minutes, one full day.
constexpr int kPatternSteps = 144;
// Spans computed from different whole-minute times may differ in the last
// bits; a millisecond is far below a minute.
constexpr double kTolerance = 1.0 / 86400000.0;

bool AllFree(const TSchedulerFilteredEventList& list) {
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!list.GetEvent(i)->GetIsFreeState())
            return false;
    }
    return true;
}
} // namespace

bool FindAvailableAllDay(TCustomSchedulerStorage& storage, double& start, double& finish,
                         const Variant& resourceID, bool, double duration) {
    // Counts calendar days, not elapsed time: 5.4 to 7.2 gives 7 - 5 = 2 days, and 5.4 to 5.9
    // gives the minimum of 1.
    if (duration == 0)
        duration = std::max(1.0, std::trunc(finish) - std::trunc(start));
    const double first = std::trunc(start);
    TSchedulerFilteredEventList list;
    for (double day = first; day <= first + MaxCheckedDuration; ++day) {
        // The query stays a second inside the days at both ends, so an event that ends or begins
        // exactly at the bounding midnight does not block them.
        storage.GetEvents(list, day + kOneSecond, day + duration - kOneSecond, resourceID);
        if (AllFree(list)) {
            start = day;
            finish = day + duration;
            return true;
        }
    }
    return false;
}

bool FindAvailableTime(TCustomSchedulerStorage& storage, double& start, double& finish, bool allDay,
                       const Variant& resourceID, bool resourceLessRule, double duration,
                       TSchedulerEvent* exceptEvent) {
    if (duration == 0)
        duration = finish - start;
    if (allDay)
        return FindAvailableAllDay(storage, start, finish, resourceID, resourceLessRule, duration);
    // The calculation begins at midnight of the first day, so its ranges may lie partly or wholly
    // before start.
    const TSchedulerEventConflictsInfo info(&storage, resourceLessRule, std::trunc(start),
                                            std::trunc(finish) + MaxCheckedDuration, resourceID,
                                            exceptEvent);
    const TSchedulerTimeRanges& ranges = info.TimeRanges();
    for (int i = 0; i < ranges.Count(); ++i) {
        const TSchedulerTimeRange& range = ranges.GetItem(i);
        // The range must be long enough, and its latest possible beginning must not lie before
        // start. For a range of 8-12 and a duration of 2 that is 10: a start of 9 gives 9-11, a
        // start of 11 rejects the range.
        if (range.GetDuration() + kTolerance >= duration &&
            RoundTime(range.Finish - duration + kTolerance) >= start) {
            start = std::max(range.Start, start);
            finish = start + duration;
            return true;
        }
    }
    return false;
}

bool FindAvailableTime(TCustomSchedulerStorage& storage, TSchedulerEvent& event,
                       bool resourceLessRule, double& start, double& finish) {
    const bool conflicts = Conflicts(event, resourceLessRule);
    start = event.Start();
    finish = event.Finish();
    if (!conflicts)
        return false;
    if (event.EventType() != etPattern) {
        finish += MaxCheckedDuration;
        // Passing the event as exceptEvent keeps a timed search from counting the event's present
        // place as busy.
        return FindAvailableTime(storage, start, finish, event.AllDayEvent(), event.GetResourceID(),
                                 resourceLessRule, event.Duration(), &event);
    }
    // Conflicts reads the times from the event itself, so the event is moved for each trial and
    // put back afterwards, also when an exception passes through.
    const double original = event.Start();
    bool found = false;
    event.BeginEditing();
    try {
        for (int i = 1; i <= kPatternSteps && !found; ++i) {
            // Each shift is counted from the original start, so rounding errors do not add up:
            // from 9:00 the third step is 9:30.
            event.MoveTo(original + i * kTenMinutes);
            if (!Conflicts(event, resourceLessRule)) {
                start = event.Start();
                finish = event.Finish();
                found = true;
            }
        }
    } catch (...) {
        event.MoveTo(original);
        event.Cancel();
        throw;
    }
    event.MoveTo(original);
    event.Cancel();
    return found;
}

} // namespace kelmo
