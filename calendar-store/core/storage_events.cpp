// What a store does with its events: making, posting, cancelling, deleting,
// finding and listing them, and the handlers through which its owner may veto.
#include "calendar-store/core/errors.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace kelmo {

// Makes an event without a record (index -1) and hands it back in edit state, waiting in
// newEvents_ until it is posted or cancelled. It joins that list before editing starts, so the
// default values go to an event already marked as new. If that fails, the event is freed and the
// caller gets the exception.
TSchedulerEvent* TCustomSchedulerStorage::createEvent() {
    TSchedulerEvent* event = CreateEventObject(-1);
    event->SetInNewEvents(true);
    newEvents_.push_back(event);
    try {
        event->BeginEditing();
        event->AssignDefaultValues();
    } catch (...) {
        delete event;
        throw;
    }
    return event;
}

void TCustomSchedulerStorage::RemoveFromNewEvents(TSchedulerEvent* event) {
    // The erase needs a forward iterator, and base() of a reverse iterator points one place past
    // its element, hence the extra step. For the last of three events, it.base() is the end of the
    // list while std::next(it).base() is index 2.
    auto it = std::find(newEvents_.rbegin(), newEvents_.rend(), event);
    if (it != newEvents_.rend())
        newEvents_.erase(std::next(it).base());
    event->SetInNewEvents(false);
}

void TCustomSchedulerStorage::PostEvents() {
    if (!IsActive() || newEvents_.empty())
        return;
    BeginUpdate();
    try {
        // Last made first. An event edited at a deeper level cannot be posted
        // now and stays new, rather than being met again and again.
        for (;;) {
            // The search starts afresh after each Post, because posting changes newEvents_ and an
            // older iterator could no longer be used. With edit counts 1, 2, 1 the third event is
            // posted first, then the first, and the second stays.
            auto postable = std::find_if(newEvents_.rbegin(), newEvents_.rend(),
                                         [](TSchedulerEvent* e) { return e->EditCount() == 1; });
            if (postable == newEvents_.rend())
                break;
            (*postable)->Post();
        }
    } catch (...) {
        EndUpdateAfterFailure();
        throw;
    }
    EndUpdate();
}

// Moves a new event into events_ and gives it a record. True means that the record exists and the
// edit was ended without an exception. After a refusal, a failed check of required fields or an
// exception the event has been freed, so the caller must drop its pointer; an event that was not
// new is left untouched.
bool TCustomSchedulerStorage::PostEvent(TSchedulerEvent* event) {
    if (!event->IsNewEvent())
        return false;
    bool posted = false;
    int recordIndex = -1;
    BeginUpdate();
    try {
        RemoveFromNewEvents(event);
        // The event takes its place in the list before the handlers are asked, so they meet it
        // with a valid list index: with four events listed, it gets index 4.
        event->SetListIndex(static_cast<int>(events_.size()));
        events_.push_back(event);
        NoteEventsChanged();
        if (DoEventInserted(event)) {
            // Refused: the event is of no further use and goes at once.
            delete event;
        } else if (!CheckRequiredFields()) {
            delete event;
        } else {
            // A grown record count is the sign that AddRecord succeeded, and the old count is then
            // the new record's index: 10 records before, index 10 now. The index must be set
            // before the edit ends, since PostEditingData writes nothing for an event whose record
            // index is negative.
            const int count = RecordCount();
            AddRecord();
            if (RecordCount() > count) {
                recordIndex = count;
                event->SetRecordIndex(recordIndex);
                event->EndEditing();
                posted = true;
            }
        }
    } catch (...) {
        // All or nothing: a new event whose values could not all be written
        // leaves no record, and goes as a refused one does.
        if (recordIndex >= 0)
            deletedRecords_.push_back(recordIndex);
        delete event;
        EndUpdateAfterFailure();
        throw;
    }
    EndUpdate();
    return posted;
}

// Writes the edited values into the event's record, unless a handler refuses. Refusal and a record
// that no longer matches both end in a quiet return, so the caller gets no sign that nothing was
// written.
void TCustomSchedulerStorage::PostEditingData(TSchedulerEvent* event) {
    if (DoEventModified(event))
        return;
    // A handler may have removed records meanwhile: write only into the
    // event's own record, never into one that moved into its place.
    const int recordIndex = event->RecordIndex();
    if (recordIndex < 0 || recordIndex >= RecordCount() ||
        !VarEquals(dataController_->GetRecordID(recordIndex), event->CachedRecordID()))
        return;
    // All or nothing: a value that cannot be written (one its field's type
    // cannot hold) puts back the values written before it.
    const int count = std::min(event->ValueCount(), GetFieldCount());
    // The smaller count keeps the column index valid on both sides: 18 values and 20 fields touch
    // columns 0 to 17. All old values are read before the first write, as the failing column is
    // not known beforehand.
    std::vector<Variant> old(count);
    for (int i = 0; i < count; ++i)
        old[i] = dataController_->GetValue(recordIndex, i);
    BeginUpdateDataController();
    try {
        for (int i = 0; i < count; ++i)
            SetPostFieldValue(event, i);
    } catch (...) {
        // Goes straight to the data controller, because SetPostFieldValue takes the edited values
        // and may skip a column. Columns not yet reached simply get their old value again.
        for (int i = 0; i < count; ++i)
            dataController_->SetValue(recordIndex, i, old[i]);
        EndUpdateDataController();
        throw;
    }
    EndUpdateDataController();
}

// Writes one edited value, but lets a custom occurrence go on inheriting from its pattern where
// the two agree.
void TCustomSchedulerStorage::SetPostFieldValue(TSchedulerEvent* event, int itemIndex) {
    const Variant value = event->GetEditValue(itemIndex);
    const int recordIndex = event->RecordIndex();
    TSchedulerEvent* pattern = event->Pattern();
    if (pattern && event->EventType() == etCustom && CanGetValueFromPattern(itemIndex)) {
        // If the pattern holds "Standup", the occurrence's own column is null and the edited value
        // is "Standup", nothing is written and the null stays. If its own column holds "Retro",
        // the same edit must be written, or the old text would remain.
        const Variant patternValue = GetFieldValueBeforePost(pattern->RecordIndex(), itemIndex);
        const Variant own = GetFieldValueBeforePost(recordIndex, itemIndex);
        if (VarEquals(value, patternValue) && (VarEquals(own, value) || own.IsNull()))
            return;
    }
    SetFieldValueBeforePost(recordIndex, itemIndex, value);
}

void TCustomSchedulerStorage::CancelEvent(TSchedulerEvent* event) {
    Changed();
    if (event->IsNewEvent())
        delete event; // leaves the new-events list on the way
}

// Deletes a listed event together with the exceptions of its series. It returns false, with the
// event still listed, while the store is in updating mode, while another deletion is running, or
// when a handler refuses. The last edited event is forgotten even then.
bool TCustomSchedulerStorage::DoDeleteEvent(int index) {
    TSchedulerEvent* event = GetEvent(index);
    if (event == lastEditedEvent_)
        lastEditedEvent_ = nullptr;
    if (GetIsUpdatingMode() || deleting_)
        return false;
    if (DoEventDeleted(event))
        return false;
    deleting_ = true;
    BeginUpdate();
    try {
        // The record index must be noted before ReleaseEvent, which either frees the event or
        // overwrites its index.
        if (event->RecordIndex() >= 0)
            deletedRecords_.push_back(event->RecordIndex());
        // Once the pattern may go, its exceptions go too: handlers and listeners hear of each one,
        // but the answer is ignored, so a veto here has no effect.
        for (TSchedulerEvent* exception : event->GetRecurrenceChain()) {
            DoEventDeleted(exception);
            if (exception->RecordIndex() >= 0)
                deletedRecords_.push_back(exception->RecordIndex());
            ReleaseEvent(exception);
        }
        ReleaseEvent(event);
    } catch (...) {
        deleting_ = false;
        EndUpdateAfterFailure();
        throw;
    }
    // Lowered before EndUpdate, so that a deletion started while the update ends is not turned
    // away by this flag.
    deleting_ = false;
    EndUpdate();
    return true;
}

void TCustomSchedulerStorage::ReleaseEvent(TSchedulerEvent* event) {
    if (!event->IsEditing()) {
        delete event;
        return;
    }
    // Deleted in the middle of its own edit or post: it leaves the lists now
    // and is freed by a rebuild once its edit has ended.
    DoDestroyEvent(event);
    // This follows DoDestroyEvent, which still needs the event's real record index to decide
    // whether to search the new-events list.
    event->UnlinkFromSeries();
    event->SetRecordIndex(kDetachedRecordIndex);
    detachedEvents_.push_back(event);
}

// Takes an event out of the lists without freeing it. An event marked as freed by the list is left
// in place, so whoever empties the list that way must deal with the entries.
void TCustomSchedulerStorage::DoDestroyEvent(TSchedulerEvent* event) {
    if (event == lastEditedEvent_)
        lastEditedEvent_ = nullptr;
    if (event->FreedByList())
        return;
    if (event->IsNewEvent() || event->RecordIndex() == -1)
        RemoveFromNewEvents(event);
    const int index = event->ListIndex();
    // The stored index is trusted only if that slot really holds this event, so a stale index
    // cannot remove a neighbour.
    if (index >= 0 && index < GetEventCount() && events_[index] == event) {
        NoteEventsChanged();
        if (sweeping_) {
            events_[index] = nullptr;
        } else {
            // Removing B from A, B, C, D moves C to 1 and D to 2, so indices are renewed from the
            // gap onward. During a sweep the slot becomes null instead, and C and D keep 2 and 3
            // until DeleteEvents closes the gaps.
            events_.erase(events_.begin() + index);
            for (int i = index; i < GetEventCount(); ++i)
                events_[i]->SetListIndex(i);
        }
    }
    event->SetListIndex(-1);
}

// Deletes many events with one renumbering at the end instead of one for each event.
void TCustomSchedulerStorage::DeleteEvents(const std::vector<TSchedulerEvent*>& events) {
    if (events.empty())
        return;
    // Must run on success and on failure alike, and before the update ends: other methods here
    // follow the pointers in events_ without testing for null.
    auto closeGaps = [this] {
        sweeping_ = false;
        std::erase(events_, nullptr);
        for (int i = 0; i < GetEventCount(); ++i)
            events_[i]->SetListIndex(i);
    };
    BeginUpdate();
    sweeping_ = true;
    try {
        for (TSchedulerEvent* event : events)
            event->Delete();
    } catch (...) {
        closeGaps();
        EndUpdateAfterFailure();
        throw;
    }
    closeGaps();
    EndUpdate();
}

// Turns one free date of a recurring pattern into an event of its own, as an exception or a custom
// occurrence. The result comes from createEvent, so it is still new and in edit state, and the
// caller has to post or cancel it. Null means a wrong type, an event that is not a pattern, or no
// free occurrence on that day.
TSchedulerEvent* TCustomSchedulerStorage::CreateOccurrence(TSchedulerEvent* pattern, double date,
                                                           TEventType type) {
    if ((type != etException && type != etCustom) || pattern->EventType() != etPattern)
        return nullptr;
    auto calculator = CreateOccurrenceCalculator(*pattern, pattern->Start(), date + 7, false);
    if (!calculator)
        return nullptr;
    const double day = std::trunc(date);
    while (calculator->GetNextOccurrence()) {
        // Occurrences that already have an event in the series are passed over, even on the wanted
        // day. For weekly occurrences on days 100 and 107, asking for day 100 when it is taken
        // moves on to 107, which is later, and gives null.
        if (pattern->GetOccurrenceByIndex(calculator->OccurrenceIndex()))
            continue;
        const double occurrenceDay = std::trunc(calculator->OccurrenceStart());
        if (day < occurrenceDay)
            return nullptr;
        if (day == occurrenceDay) {
            TSchedulerEvent* event = createEvent();
            // Assign comes first, because the lines after it replace what was copied from the
            // pattern with the occurrence's own times, index, type and parent.
            event->Assign(*pattern);
            event->SetStart(calculator->OccurrenceStart());
            event->SetFinish(calculator->OccurrenceFinish());
            event->SetRecurrenceIndex(calculator->OccurrenceIndex());
            event->SetEventType(type);
            event->SetParentID(pattern->ID());
            event->SetPattern(pattern);
            return event;
        }
    }
    return nullptr;
}

// A linear search that returns the first match in list order. Events still waiting in newEvents_
// are not looked at.
TSchedulerEvent* TCustomSchedulerStorage::GetEventByID(const Variant& id) const {
    for (TSchedulerEvent* event : events_) {
        if (VarEquals(event->ID(), id))
            return event;
    }
    return nullptr;
}

bool TCustomSchedulerStorage::GetEvents(TSchedulerFilteredEventList& list, double start,
                                        double finish) {
    return GetEvents(list, start, finish, Variant::Null());
}

// Tells a caller what to refresh since the versions it remembers. False means its listing is out
// of date as a whole and must be made again; true with an empty result means that no listed event
// needs refreshing.
bool TCustomSchedulerStorage::EventsChangedSince(std::uint64_t changeVersion,
                                                 std::uint64_t listingVersion,
                                                 std::vector<TSchedulerEvent*>& changed) const {
    changed.clear();
    if (listingVersion != ListingVersion())
        return false;
    if (changeVersion == ChangeVersion())
        return true;
    std::unordered_set<TSchedulerEvent*> taken;
    const auto take = [&](TSchedulerEvent* event) {
        if (event && taken.insert(event).second)
            changed.push_back(event);
    };
    for (TSchedulerEvent* event : events_) {
        const int record = event->RecordIndex();
        if (record < 0 || record >= RecordCount() ||
            dataController_->RecordStamp(record) <= changeVersion)
            continue;
        // An occurrence shows what its pattern holds and where no exception
        // stands: one changed member changes the series' copies.
        TSchedulerEvent* pattern = event->EventType() == etPattern ? event : event->Pattern();
        // If the pattern has stamp 30, one exception stamp 42 and another stamp 30, a caller at
        // version 40 gets all three, the changed one first. The set keeps a series with several
        // changed members from being added twice.
        take(event);
        if (pattern) {
            take(pattern);
            for (TSchedulerEvent* member : pattern->GetRecurrenceChain())
                take(member);
        }
    }
    return true;
}

// Offers just the given events to a list whose range is already set. It neither clears the list
// nor calls its Changed, so both are left to the caller.
void TCustomSchedulerStorage::RelistEvents(TSchedulerFilteredEventList& list,
                                           const std::vector<TSchedulerEvent*>& events) {
    const bool actualRange = ActualTimeRangeAvailable();
    const int firstDay = static_cast<int>(std::trunc(list.Start()));
    // One day is added so that the day on which the range ends is covered: a finish of 102.25
    // gives 103.
    const int lastDay = static_cast<int>(std::trunc(list.Finish())) + 1;
    for (TSchedulerEvent* event : events) {
        if (!actualRange || event->CheckTimeRange(firstDay, lastDay))
            list.CheckEvent(event, Variant::Null());
    }
}

// Fills the list with the events that meet the range and the resource, and returns whether it
// holds any. The resource may be a single value, null, or an array of alternatives; an empty array
// offers no event.
bool TCustomSchedulerStorage::GetEvents(TSchedulerFilteredEventList& list, double start,
                                        double finish, const Variant& resourceID) {
    list.SetReminderMode(false);
    list.Init(start, finish, this);
    // A view's list widens its range to keep what is being dragged.
    start = list.Start();
    finish = list.Finish();
    auto offer = [&](TSchedulerEvent* event) {
        if (!resourceID.IsArray()) {
            list.CheckEvent(event, resourceID);
            return;
        }
        for (const Variant& element : resourceID.ArrayRef()) {
            // A grown count means that the event was taken, so the remaining resources are
            // skipped. With resources 3, 7 and 9, an event that fits both 7 and 9 is entered for 7
            // alone.
            const int before = list.GetCount();
            list.CheckEvent(event, element);
            if (list.GetCount() > before)
                break;
        }
    };
    if (ActualTimeRangeAvailable()) {
        const int firstDay = static_cast<int>(std::trunc(start));
        const int lastDay = static_cast<int>(std::trunc(finish)) + 1;
        for (TSchedulerEvent* event : events_) {
            if (event->CheckTimeRange(firstDay, lastDay))
                offer(event);
        }
    } else {
        // Only events that can meet the range are offered, in list order.
        const std::uint64_t version = eventsVersion_ + dataController_->Version();
        // The sum of both counters serves as one version for the index, so a change in the event
        // list or in the records shows, as long as both counters only rise.
        for (int index : rangeIndex_.Candidates(events_, version, start, finish))
            offer(events_[index]);
    }
    list.Changed();
    return list.GetCount() > 0;
}

// Offers every listed event, without narrowing by range first, for the span from NullDate up to
// the given time. Reminder mode is set before Init, and GetEvents switches it off again when the
// same list is reused.
bool TCustomSchedulerStorage::GetReminderEvents(double time, TSchedulerFilteredEventList& list) {
    list.SetReminderMode(true, clock_->Now());
    list.Init(NullDate, time, this);
    for (TSchedulerEvent* event : events_)
        list.CheckEvent(event, Variant::Null());
    list.Changed();
    return list.GetCount() > 0;
}

// Events leave from the end of the list, where taking one out moves none of
// the others, so emptying takes time in step with the number of events. The
// list is turned round first, so that they still go in list order; what a
// refusal leaves is turned back.
void TCustomSchedulerStorage::Clear() {
    // A, B, C becomes C, B, A, so A leaves first from the back. If B then refuses, the remaining
    // C, B is turned back to B, C. The stored indices must follow each turn, since DoDestroyEvent
    // finds an event's slot by them.
    const auto turnRound = [this] {
        std::reverse(events_.begin(), events_.end());
        for (int index = 0; index < GetEventCount(); ++index)
            events_[index]->SetListIndex(index);
        NoteEventsChanged();
    };
    BeginUpdate();
    turnRound();
    try {
        while (!events_.empty()) {
            // Progress is judged by the list's size, which also works when deleting a pattern
            // takes its exceptions along. An event still there after two attempts ends the loop
            // with an error, as it would otherwise run forever.
            const std::size_t before = events_.size();
            // A custom occurrence first turns into a deleted exception, then goes.
            for (int attempt = 0; attempt < 2 && events_.size() == before; ++attempt)
                events_.back()->Delete();
            if (events_.size() == before)
                SchedulerError(errors::ClearRefused);
        }
    } catch (...) {
        turnRound();
        EndUpdateAfterFailure();
        throw;
    }
    EndUpdate();
}

// The event takes the index even if no such record exists; the ID is stored only for an index
// within the table.
void TCustomSchedulerStorage::SetEventRecordInfo(TSchedulerEvent* event, int recordIndex,
                                                 const Variant& id) {
    event->SetRecordIndex(recordIndex);
    if (recordIndex >= 0 && recordIndex < RecordCount())
        dataController_->SetRecordID(recordIndex, id);
}

// True means refused. The owner's handler is asked first, and listeners hear of the event only if
// it did not refuse, so they are not told of an insertion that the owner turned down.
bool TCustomSchedulerStorage::DoEventInserted(TSchedulerEvent* event) {
    bool handled = false;
    if (OnEventInserted)
        OnEventInserted(this, event, handled);
    if (!handled)
        TellListeners([&](ISchedulerStorageListener& l) { l.EventInserted(this, event); });
    return handled;
}

// An unmodified event gives false without asking anyone, which lets PostEditingData carry on with
// its write.
bool TCustomSchedulerStorage::DoEventModified(TSchedulerEvent* event) {
    if (!event->IsModified())
        return false;
    bool handled = false;
    if (OnEventModified)
        OnEventModified(this, event, handled);
    if (!handled)
        TellListeners([&](ISchedulerStorageListener& l) { l.EventModified(this, event); });
    return handled;
}

bool TCustomSchedulerStorage::DoEventDeleted(TSchedulerEvent* event) {
    if (event == lastEditedEvent_)
        lastEditedEvent_ = nullptr;
    bool handled = false;
    if (OnEventDeleted)
        OnEventDeleted(this, event, handled);
    if (!handled)
        TellListeners([&](ISchedulerStorageListener& l) { l.EventDeleted(this, event); });
    return handled;
}

// The sense is the reverse of the veto methods above: true lets the event through, and that is the
// answer when no handler is set.
bool TCustomSchedulerStorage::DoFilterEvent(TSchedulerEvent* event) {
    bool accept = true;
    if (onFilterEvent_)
        onFilterEvent_(this, event, accept);
    return accept;
}

} // namespace kelmo
