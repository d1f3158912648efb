// The editing cycle, deletion and the exception chain of an event.
#include "calendar-store/core/event.h"
#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

// Any negative index gives the Null ID. The link to the pattern stays, but a chain running through
// this event ends here until it is linked again.
void TSchedulerEvent::SetRecordIndex(int index) {
    recordID_ = index >= 0 ? storage_->GetRecordID(index) : Variant::Null();
    cacheValid_ = false;
    recordIndex_ = index;
    nextException_ = nullptr;
}

void TSchedulerEvent::UnlinkFromSeries() {
    if (TSchedulerEvent* pattern = Pattern()) {
        // Walks the links rather than the events, so that the head and a middle member are taken
        // out the same way.
        for (TSchedulerEvent** link = &pattern->nextException_; *link;
             link = &(*link)->nextException_) {
            if (*link == this) {
                *link = nextException_;
                break;
            }
        }
        pattern_ = TSchedulerEventLink();
        nextException_ = nullptr;
        return;
    }
    // A pattern lets go of its chain.
    for (TSchedulerEvent* e = nextException_; e;) {
        TSchedulerEvent* next = e->nextException_;
        e->pattern_ = TSchedulerEventLink();
        e->nextException_ = nullptr;
        e = next;
    }
    nextException_ = nullptr;
}

void TSchedulerEvent::ClearSeriesLinks() {
    pattern_ = TSchedulerEventLink();
    nextException_ = nullptr;
    cacheValid_ = false;
}

// --- Editing cycle ----------------------------------------------------------------

void TSchedulerEvent::BeginEditing() {
    if (editCount_ == 0) {
        const int count = ValueCount();
        editValues_ = std::make_unique<Variant[]>(count);
        for (int i = 0; i < count; ++i)
            editValues_[i] = GetValueByIndex(i);
    }
    // Counted only after the copy: a read that throws leaves the event not editing, and the next
    // begin replaces the buffer.
    ++editCount_;
}

void TSchedulerEvent::EndEditing() {
    if (editCount_ == 0)
        return;
    // Inner levels only count down. The post runs while the count is still 1 and the buffer still
    // exists; a new event is not posted here.
    if (editCount_ == 1 && !IsNewEvent()) {
        try {
            PostEditingData();
        } catch (...) {
            // A failed post ends the edit too: the record keeps its old values.
            editCount_ = 0;
            editValues_.reset();
            cacheValid_ = false;
            storage_->NoteEventsChanged();
            throw;
        }
    }
    if (--editCount_ == 0)
        editValues_.reset();
}

// A stored event has nothing to hand over and gives true; a new one at any level but 1 is left
// alone and gives false.
bool TSchedulerEvent::Post() {
    if (editCount_ == 1 && IsNewEvent())
        return storage_->PostEvent(this);
    return !IsNewEvent();
}

void TSchedulerEvent::Cancel() {
    modified_ = false;
    if (editCount_ != 1)
        return;
    editCount_ = 0;
    editValues_.reset();
    cacheValid_ = false;
    storage_->NoteEventsChanged();
    storage_->CancelEvent(this); // frees a new event: nothing may follow
}

void TSchedulerEvent::PostEditingData() {
    if (!modified_)
        return;
    const int recordCount = storage_->RecordCount();
    storage_->SetLastEditedEvent(this);
    storage_->BeginUpdate();
    try {
        // Comes before the record is posted, so that the range is already set by then.
        CalculateActualTimeRange();
        if (recordIndex_ != kDetachedRecordIndex)
            storage_->PostEditingData(this);
    } catch (...) {
        if (storage_->RecordCount() < recordCount && !RecordStillOwn())
            recordIndex_ = kDetachedRecordIndex;
        storage_->EndUpdateAfterFailure();
        throw;
    }
    // Fewer records may only mean that another one went, so the event's own is checked too. The
    // detached index is not -1: the event does not count as new, and a later post skips the
    // record.
    if (storage_->RecordCount() < recordCount && !RecordStillOwn())
        recordIndex_ = kDetachedRecordIndex;
    try {
        CalculateActualTimeRangePost();
    } catch (...) {
        storage_->EndUpdateAfterFailure();
        throw;
    }
    modified_ = false;
    storage_->EndUpdate();
}

// --- Deletion and recurrence ------------------------------------------------------------

void TSchedulerEvent::Delete() {
    switch (EventType()) {
    case etOccurrence: {
        // A copy's own record index may name another record once the store
        // has changed; its pattern is the event it belongs to.
        const TSchedulerEvent* pattern = Pattern();
        const Variant patternID = pattern ? pattern->ID() : ID();
        storage_->BeginUpdate();
        try {
            TSchedulerEvent* exception = storage_->createEvent();
            exception->Assign(*this);
            // Set after Assign, so that the pattern's ID and the exception type replace what was
            // copied.
            exception->SetParentID(patternID);
            exception->SetEventType(etException);
        } catch (...) {
            storage_->EndUpdateAfterFailure();
            throw;
        }
        storage_->EndUpdate();
        break;
    }
    case etCustom:
        // The event keeps its place in the chain, so GetOccurrenceByIndex still finds it for its
        // occurrence.
        SetEventType(etException);
        break;
    default:
        // The index must lead back to this very event, or another would be deleted in its place.
        // An event in no list has -1, and nothing happens.
        if (listIndex_ >= 0 && listIndex_ < storage_->GetEventCount() &&
            storage_->GetEvent(listIndex_) == this)
            storage_->DoDeleteEvent(listIndex_);
        break;
    }
}

bool TSchedulerEvent::HasExceptions() const {
    return EventType() == etPattern && nextException_ != nullptr;
}

void TSchedulerEvent::DeleteExceptions() {
    if (!HasExceptions())
        return;
    storage_->BeginUpdate();
    try {
        TSchedulerEvent* exception = nextException_;
        while (exception) {
            // Read before the deletion, which may free the exception.
            TSchedulerEvent* next = exception->nextException_;
            storage_->DoDeleteEvent(exception->listIndex_);
            exception = next;
        }
    } catch (...) {
        storage_->EndUpdateAfterFailure();
        throw;
    }
    storage_->EndUpdate();
}

void TSchedulerEvent::RemoveRecurrence() {
    if (EventType() != etPattern)
        return;
    // Must come before the type changes: DeleteExceptions does nothing for an event that is no
    // longer a pattern.
    DeleteExceptions();
    SetEventType(etNone);
}

void TSchedulerEvent::MoveTo(double newStart) {
    const bool outermost = !IsEditing();
    BeginEditing();
    try {
        // Read before the start moves and written back after, so the length is kept: 9:00 to 10:00
        // moved to 14:00 ends at 15:00.
        const double duration = Duration();
        SetStart(newStart);
        SetDuration(duration);
    } catch (...) {
        AbandonEditLevel(outermost);
        throw;
    }
    // Outside the try, because a failed post has already closed the edit itself. Within an outer
    // edit this only lowers the count.
    EndEditing();
}

std::vector<TSchedulerEvent*> TSchedulerEvent::GetRecurrenceChain() const {
    std::vector<TSchedulerEvent*> chain;
    if (EventType() == etPattern) {
        for (TSchedulerEvent* e = nextException_; e; e = e->nextException_)
            chain.push_back(e);
    }
    return chain;
}

TSchedulerEvent* TSchedulerEvent::GetOccurrenceByIndex(int index) const {
    for (TSchedulerEvent* e = nextException_; e; e = e->nextException_) {
        if (e->RecurrenceIndex() == index)
            return e;
    }
    return nullptr;
}

void TSchedulerEvent::CheckRecurrenceLink(TSchedulerEvent* event) {
    const TEventType type = event->EventType();
    if ((type == etException || type == etCustom) && VarEquals(event->GetParentID(), ID()))
        LinkException(event);
}

// New links go to the head: A, then B, gives the chain B, A. The event must not be in the chain
// yet; linking the head again would make it follow itself, and walks over the chain would never
// end.
void TSchedulerEvent::LinkException(TSchedulerEvent* event) {
    event->SetPattern(this);
    event->nextException_ = nextException_;
    nextException_ = event;
}

void TSchedulerEvent::CheckRecurrenceLinkEx(TSchedulerEvent* event) {
    // An event with a successor is already in a chain. The last member has none either, so the
    // walk below is needed to find it.
    if (event->nextException_)
        return;
    for (TSchedulerEvent* e = nextException_; e; e = e->nextException_) {
        if (e == event)
            return;
    }
    event->nextException_ = nextException_;
    nextException_ = event;
}

// --- Actual time range ---------------------------------------------------------------------

void TSchedulerEvent::CalculateActualTimeRange() {
    if (!storage_->ActualTimeRangeAvailable())
        return;
    double start, finish;
    if (EventType() == etPattern) {
        // A series counts from the start of its first day: 45000.375 gives 45000.
        start = std::trunc(Start());
        finish = recurrenceInfo_.Finish();
        if (!recurrenceInfo_.GetIsInfinity()) {
            // Only a series with an end is walked through; one without would run on to the year
            // 3999, so it takes that date directly. Without a calculator the first values stand.
            if (auto calc =
                    storage_->CreateOccurrenceCalculator(*this, start, kMaxSeriesDate, false)) {
                while (calc->GetNextOccurrence()) {
                    start = std::min(start, calc->OccurrenceStart());
                    finish = std::max(finish, calc->OccurrenceFinish());
                }
            }
        } else {
            finish = kMaxSeriesDate;
        }
        // Members moved outside the series widen the range: a series over days 100 to 110 with one
        // moved to day 115 reaches to 115.
        for (TSchedulerEvent* e = nextException_; e; e = e->nextException_) {
            start = std::min(start, e->Start());
            finish = std::max(finish, e->Finish());
        }
    } else {
        start = Start();
        finish = Finish();
        if (const TSchedulerEvent* pattern = Pattern()) {
            start = std::min(start, pattern->Start());
            finish = std::max(finish, pattern->Finish());
        }
    }
    SetActualTimeRange(start, finish);
}

void TSchedulerEvent::CalculateActualTimeRangePost() {
    TSchedulerEvent* pattern = Pattern();
    if (!storage_->ActualTimeRangeAvailable() || !pattern)
        return;
    const TEventType type = EventType();
    if (type != etException && type != etCustom)
        return;
    // Linked first, since the pattern's calculation takes in only the members of its chain.
    pattern->CheckRecurrenceLinkEx(this);
    pattern->CalculateActualTimeRange();
}

} // namespace kelmo
