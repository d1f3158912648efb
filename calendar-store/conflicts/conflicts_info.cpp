/*
 * Takes from the store copies of the events around a span, drops those that do not collide and
 * works out the free time that is left. The constructors do all the work by calling Calculate, and
 * the accessors only read its result. A whole calculation tests each candidate against the span
 * and then derives the free ranges. The other kind tests the event, occurrence by occurrence, and
 * answers only whether there is a collision. IsSameSeries keeps an event from colliding with
 * itself or its own series in both.
 */
#include "calendar-store/conflicts/conflicts_info.h"

#include "calendar-store/core/storage.h"

#include <algorithm>

namespace kelmo {

namespace {
// Both comparisons are strict: 9-10 and 10-11 fail on 10 < 10. An event of no length collides
// inside another, at 9:30 in 9-10, but not at its edge, at 9:00.
bool Overlap(double start1, double finish1, double start2, double finish2) {
    return start1 < finish2 && start2 < finish1;
}

// A text without characters counts as no resource, just like an empty or null value.
bool IsEmptyResource(const Variant& resourceID) {
    return resourceID.IsEmptyOrNull() ||
           ((resourceID.IsString() || resourceID.IsWideString()) && resourceID.ToString().empty());
}
} // namespace

bool IsSameSeries(const TSchedulerEvent& a, const TSchedulerEvent& b) {
    // With a negative record index on either side the IDs are not consulted: -1 and -1 count as
    // the same event, -1 and 5 do not.
    if (a.RecordIndex() < 0 || b.RecordIndex() < 0)
        return a.RecordIndex() == b.RecordIndex();
    // Generated occurrences carry their pattern's record index, so they match the pattern and each
    // other here.
    if (a.RecordIndex() == b.RecordIndex() || VarEquals(a.ID(), b.ID()))
        return true;
    // Parent IDs are compared only for events that take part in a series, so equal parent values
    // on two plain events do not join them.
    const bool aInSeries = a.EventType() != etNone;
    const bool bInSeries = b.EventType() != etNone;
    return (aInSeries && VarEquals(a.ParentID(), b.ID())) ||
           (bInSeries && VarEquals(b.ParentID(), a.ID())) ||
           (aInSeries && bInSeries && VarEquals(a.ParentID(), b.ParentID()));
}

TSchedulerEventConflictsInfo::TSchedulerEventConflictsInfo(TSchedulerEvent* event,
                                                           bool resourceLessRule)
    : resourceLessRule_(resourceLessRule), event_(event), storage_(event->Storage()),
      resourceID_(event->GetResourceID()) {
    // Virtual dispatch stops at this class during construction, so an override of Calculate in a
    // derived class is not reached from here.
    Calculate(true);
}

TSchedulerEventConflictsInfo::TSchedulerEventConflictsInfo(TSchedulerEvent* event,
                                                           bool resourceLessRule, double start,
                                                           double finish)
    : resourceLessRule_(resourceLessRule), event_(event), storage_(event->Storage()), start_(start),
      finish_(finish), resourceID_(event->GetResourceID()) {
    Calculate(false);
}

TSchedulerEventConflictsInfo::TSchedulerEventConflictsInfo(TCustomSchedulerStorage* storage,
                                                           bool resourceLessRule, double start,
                                                           double finish, const Variant& resourceID,
                                                           TSchedulerEvent* exceptEvent)
    : resourceLessRule_(resourceLessRule), exceptEvent_(exceptEvent), storage_(storage),
      start_(start), finish_(finish), resourceID_(resourceID) {
    // Must exist before Calculate runs, because ExcludeFromCalculate reads it.
    if (exceptEvent_)
        exceptID_ = std::make_unique<TSchedulerControlEventID>(*exceptEvent_);
    Calculate(true);
}

TSchedulerEventConflictsInfo::~TSchedulerEventConflictsInfo() = default;

void TSchedulerEventConflictsInfo::Calculate(bool whole) {
    conflictEvents_.DestroyItems();
    timeRanges_.Clear();
    if (event_) {
        if (whole) {
            start_ = event_->Start();
            finish_ = event_->Finish();
        }
        eventID_ = std::make_unique<TSchedulerControlEventID>(*event_);
    }
    // A free event asks for no candidates, so in a whole calculation its entire span comes out as
    // one free range. The query reaches a day beyond the span on both sides, so the candidates
    // must still be tested for overlap.
    if (!event_ || !event_->GetIsFreeState()) {
        // Under the rule an event without resource collides with events of
        // every resource, so all events are candidates.
        storage_->GetEvents(conflictEvents_, start_ - 1, finish_ + 1,
                            resourceLessRule_ ? Variant::Null() : resourceID_);
        if (whole) {
            // CheckFreeTimeRanges walks the list once from front to back and relies on this order.
            conflictEvents_.Sort([](TSchedulerEvent* a, TSchedulerEvent* b) {
                return a->Start() < b->Start() ? -1 : (b->Start() < a->Start() ? 1 : 0);
            });
            RemoveExcluded();
        } else {
            CheckRange();
        }
    }
    // After a mere range test no free ranges exist, so HasFreeTime is false there whatever the
    // result.
    if (whole)
        CheckFreeTimeRanges();
    eventID_.reset();
}

bool TSchedulerEventConflictsInfo::SameEvent(const TSchedulerEvent& candidate) const {
    return eventID_ && eventID_->SameEvent(candidate);
}

bool TSchedulerEventConflictsInfo::IntersectEvents(TSchedulerEvent& candidate) const {
    if (!Overlap(candidate.Start(), candidate.Finish(), start_, finish_))
        return false;
    const Variant candidateResource = candidate.GetResourceID();
    // Under the rule a candidate is rejected only if both sides name a resource and do not share
    // it: "Anna" against "Boris" goes, no resource against "Anna" stays. Without the rule a null
    // resource is rejected at once, and sharing is tested only when an event is asked about; a
    // plain span relies on the resource given to the query.
    if (resourceLessRule_) {
        // An event without resource shares every resource.
        if (!candidate.IsSharedWithResource(resourceID_) && !IsEmptyResource(candidateResource) &&
            !IsEmptyResource(resourceID_))
            return false;
    } else if (candidateResource.IsNull() ||
               (event_ && !candidate.IsSharedWithResource(resourceID_))) {
        return false;
    }
    if (event_ && (SameEvent(candidate) || IsSameSeries(candidate, *event_)))
        return false;
    return !exceptEvent_ || !IsSameSeries(candidate, *exceptEvent_);
}

bool TSchedulerEventConflictsInfo::ExcludeFromCalculate(TSchedulerEvent& candidate) const {
    return candidate.GetIsFreeState() || !IntersectEvents(candidate) ||
           (exceptID_ && exceptID_->SameEvent(candidate));
}

void TSchedulerEventConflictsInfo::RemoveExcluded() {
    // Runs from the end, so that freeing an item does not shift those still to be visited.
    for (int i = conflictEvents_.GetCount() - 1; i >= 0; --i) {
        TSchedulerControlEvent* candidate = conflictEvents_.GetEvent(i);
        if (ExcludeFromCalculate(*candidate))
            conflictEvents_.FreeEvent(candidate);
    }
}

// Sharing is tested in both directions, since either event may be the one that lists the other's
// resource.
bool TSchedulerEventConflictsInfo::Shares(const TSchedulerEvent& candidate,
                                          const TSchedulerEvent& asked) const {
    const Variant candidateResource = candidate.GetResourceID();
    const Variant askedResource = asked.GetResourceID();
    const bool shared = candidate.IsSharedWithResource(askedResource) ||
                        asked.IsSharedWithResource(candidateResource);
    if (!resourceLessRule_)
        return !candidateResource.IsNull() && shared;
    return IsEmptyResource(candidateResource) || IsEmptyResource(askedResource) || shared;
}

// Leaves a yes or no in conflictEvents_. The first collision ends the search with all remaining
// candidates still in the list, colliding or not; without one the list is emptied. Only
// HasConflicts is therefore meaningful afterwards.
void TSchedulerEventConflictsInfo::CheckRange() {
    TSchedulerFilteredEventList asked;
    asked.Init(start_, finish_, storage_);
    // A series is expanded into its occurrences within the span, while a single event is tested as
    // it stands.
    if (event_->EventType() == etPattern)
        asked.CheckEvent(event_, Variant::Null());
    else
        asked.AddEvent(event_);

    for (int i = conflictEvents_.GetCount() - 1; i >= 0; --i) {
        TSchedulerControlEvent* candidate = conflictEvents_.GetEvent(i);
        if (candidate->GetIsFreeState() || SameEvent(*candidate) ||
            IsSameSeries(*candidate, *event_))
            conflictEvents_.FreeEvent(candidate);
    }
    for (int o = 0; o < asked.GetCount(); ++o) {
        const TSchedulerControlEvent& occurrence = *asked.GetEvent(o);
        for (int c = 0; c < conflictEvents_.GetCount(); ++c) {
            const TSchedulerControlEvent& candidate = *conflictEvents_.GetEvent(c);
            if (Overlap(occurrence.Start(), occurrence.Finish(), candidate.Start(),
                        candidate.Finish()) &&
                Shares(candidate, occurrence))
                return;
        }
    }
    conflictEvents_.DestroyItems();
}

// Cuts a gap to the asked span and drops it if nothing is left: in a span of 9-17 an event from 8
// to 10 gives a gap from 9 to 8, which becomes 9-9. std::clamp requires that start_ is not after
// finish_.
void TSchedulerEventConflictsInfo::AddRange(double start, double finish) {
    start = std::clamp(start, start_, finish_);
    finish = std::clamp(finish, start_, finish_);
    if (finish > start && RoundTime(start) != RoundTime(finish))
        timeRanges_.Add(start, finish);
}

// Merges overlapping events into one busy block and records the gap before each block. In a span
// of 9-17 with events 10-12, 11-13 and 15-16, the blocks are 10-13 and 15-16 and the free ranges
// 9-10, 13-15 and 16-17.
void TSchedulerEventConflictsInfo::CheckFreeTimeRanges() {
    const int count = conflictEvents_.GetCount();
    if (count == 0) {
        timeRanges_.Add(start_, finish_);
        return;
    }
    double free = start_;
    int i = 0;
    while (i < count) {
        const TSchedulerControlEvent* first = conflictEvents_.GetEvent(i);
        AddRange(free, first->Start());
        double spanStart = first->Start();
        double spanFinish = first->Finish();
        for (++i; i < count; ++i) {
            const TSchedulerControlEvent* next = conflictEvents_.GetEvent(i);
            // An event that only touches the block starts a new one; the gap between them has no
            // length and AddRange drops it.
            if (!Overlap(spanStart, spanFinish, next->Start(), next->Finish()))
                break;
            spanStart = std::min(spanStart, next->Start());
            // A long event may enclose a later one: after 9-15, the event 10-11 must not pull the
            // end back to 11.
            spanFinish = std::max(spanFinish, next->Finish());
        }
        free = spanFinish;
    }
    AddRange(free, finish_);
}

bool Conflicts(TSchedulerEvent& event, bool resourceLessRule) {
    if (event.GetIsFreeState())
        return false;
    // The end of a series' first occurrence is moved on by 30 days: if it ends on day 10,
    // occurrences up to day 40 are tested.
    const double finish =
        event.Finish() + (event.EventType() == etPattern ? MaxCheckedDuration : 0);
    const TSchedulerEventConflictsInfo info(&event, resourceLessRule, event.Start(), finish);
    return info.HasConflicts();
}

std::unique_ptr<TSchedulerEventConflictsInfo> CreateConflictsInfo(TSchedulerEvent& event,
                                                                  bool resourceLessRule) {
    return std::make_unique<TSchedulerEventConflictsInfo>(&event, resourceLessRule);
}

} // namespace kelmo
