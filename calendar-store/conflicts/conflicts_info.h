// Which events collide with an event or a span of time, and the free time
// between them. Spans collide only when they overlap: spans that merely touch
// do not. An info is made, asked and freed within one operation; it holds
// copies only, never the store's own events.
#pragma once

#include "calendar-store/conflicts/time_ranges.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/lists/control_event_id.h"

#include <memory>

namespace kelmo {

// How far a series is tested beyond its first occurrence, and how far the
// free-time searches look ahead, in days.
inline constexpr int MaxCheckedDuration = 30;

class TSchedulerEventConflictsInfo {
public:
    // The conflicts of the event over its own span, with the free time around
    // them. resourceLessRule: an event without resource collides with every
    // event (true) or with none (false).
    TSchedulerEventConflictsInfo(TSchedulerEvent* event, bool resourceLessRule);
    // Whether the event (every occurrence of a series) collides with anything
    // in the span.
    TSchedulerEventConflictsInfo(TSchedulerEvent* event, bool resourceLessRule, double start,
                                 double finish);
    // The events of the resources in the span and the free time between them;
    // the series of exceptEvent (may be none) is never counted.
    TSchedulerEventConflictsInfo(TCustomSchedulerStorage* storage, bool resourceLessRule,
                                 double start, double finish, const Variant& resourceID,
                                 TSchedulerEvent* exceptEvent);
    virtual ~TSchedulerEventConflictsInfo();
    TSchedulerEventConflictsInfo(const TSchedulerEventConflictsInfo&) = delete;
    TSchedulerEventConflictsInfo& operator=(const TSchedulerEventConflictsInfo&) = delete;

    bool HasConflicts() const { return conflictEvents_.GetCount() > 0; }
    bool HasFreeTime() const { return timeRanges_.Count() > 0; }
    // Copies of the colliding events and occurrences, sorted by start.
    const TSchedulerFilteredEventList& ConflictEvents() const { return conflictEvents_; }
    const TSchedulerTimeRanges& TimeRanges() const { return timeRanges_; }
    double Start() const { return start_; }
    double Finish() const { return finish_; }

protected:
    virtual void Calculate(bool whole);

private:
    bool IntersectEvents(TSchedulerEvent& candidate) const;
    bool ExcludeFromCalculate(TSchedulerEvent& candidate) const;
    bool SameEvent(const TSchedulerEvent& candidate) const;
    void RemoveExcluded();
    void CheckRange();
    void CheckFreeTimeRanges();
    void AddRange(double start, double finish);
    bool Shares(const TSchedulerEvent& a, const TSchedulerEvent& b) const;

    bool resourceLessRule_;
    TSchedulerFilteredEventList conflictEvents_;
    TSchedulerEvent* exceptEvent_ = nullptr;
    TSchedulerEvent* event_ = nullptr;
    TCustomSchedulerStorage* storage_;
    TSchedulerTimeRanges timeRanges_;
    std::unique_ptr<TSchedulerControlEventID> exceptID_;
    std::unique_ptr<TSchedulerControlEventID> eventID_;
    double start_ = NullDate;
    double finish_ = NullDate;
    Variant resourceID_;
};

// Whether the two events belong to one series (or are the same event).
bool IsSameSeries(const TSchedulerEvent& a, const TSchedulerEvent& b);

// Whether the event collides with another; a series is tested for
// MaxCheckedDuration days after its first occurrence. A free event never does.
bool Conflicts(TSchedulerEvent& event, bool resourceLessRule);
// The conflicts and free time over the event's own span; the caller owns it.
std::unique_ptr<TSchedulerEventConflictsInfo> CreateConflictsInfo(TSchedulerEvent& event,
                                                                  bool resourceLessRule);

} // namespace kelmo
