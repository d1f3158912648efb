/*
 * Fills lists with copies of the events that meet a time range, and keeps plain lists of event
 * pointers. A listing starts with Init, which frees the old copies and sets the range; CheckEvent
 * then takes the events one by one, and Changed drops the leftovers of the listing before. Simple
 * events are tested and copied directly, while patterns go through a calculator, one copy per
 * occurrence. What is read of an event passes from listing to listing through listed_ and
 * listedBefore_ until the store's versions change.
 */
#include "calendar-store/core/event_list.h"

#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

int TSchedulerEventList::Add(TSchedulerEvent* event) {
    // A list of copies runs to millions and keeps its room from one listing
    // to the next: it grows by a quarter, so that little of it stands empty.
    if (items_.size() == items_.capacity())
        items_.reserve(items_.size() + items_.size() / 4 + 16);
    items_.push_back(event);
    EventAdded(event);
    return GetCount() - 1;
}

void TSchedulerEventList::Remove(TSchedulerEvent* event) {
    // What is taken out is mostly what was added last.
    auto it = std::find(items_.rbegin(), items_.rend(), event);
    // A reverse iterator's base lies one place after its element: for the last of A, B, C, base()
    // is at 3 and next(it).base() at 2, the place to erase. The event itself is not freed.
    if (it != items_.rend())
        items_.erase(std::next(it).base());
}

int TSchedulerEventList::IndexOf(const TSchedulerEvent* event) const {
    auto it = std::find(items_.begin(), items_.end(), event);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TSchedulerEventList::Delete(int index) {
    CheckIndex(index, items_.size());
    items_.erase(items_.begin() + index);
}

void TSchedulerEventList::RemoveIf(const std::function<bool(TSchedulerEvent*)>& remove) {
    std::erase_if(items_, remove);
}

void TSchedulerEventList::Sort(const TSchedulerEventCompare& compare) {
    std::stable_sort(
        items_.begin(), items_.end(),
        [&compare](TSchedulerEvent* a, TSchedulerEvent* b) { return compare(a, b) < 0; });
}

// Copies the pointers, not the events; none, or the list itself, leaves the contents as they are.
void TSchedulerEventList::Assign(const TSchedulerEventList* other) {
    if (other && other != this)
        items_ = other->items_;
}

void TSchedulerEventList::DoClear(bool freeItems) {
    if (freeItems) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            (*it)->SetFreedByList();
            delete *it;
        }
    }
    items_.clear();
}

// The copies must go while pool_ still lives and DoClear still resolves to this class: the base
// destructor would come too late for both.
TSchedulerFilteredEventList::~TSchedulerFilteredEventList() {
    DestroyItems();
}

void TSchedulerFilteredEventList::DoClear(bool freeItems) {
    if (freeItems) {
        for (int i = GetCount() - 1; i >= 0; --i)
            FreeCopy(GetEvent(i));
    }
    // The copies are gone by now, and their memory belongs to pool_, so the base must only forget
    // the pointers and not delete them.
    TSchedulerEventList::DoClear(false);
}

void TSchedulerFilteredEventList::FreeCopy(TSchedulerControlEvent* copy) noexcept {
    copy->SetFreedByList();
    copy->~TSchedulerControlEvent();
    pool_.Give(copy);
}

// The copies must be gone before the pool restarts, since it then hands out the same slots again
// from the first. What the last listing read becomes listedBefore_, for Listed to take over.
void TSchedulerFilteredEventList::Init(double start, double finish,
                                       TCustomSchedulerStorage* storage) {
    DestroyItems();
    pool_.Restart();
    start_ = start;
    finish_ = finish;
    storage_ = storage;
    listedBefore_ = std::move(listed_);
    listed_.clear();
    listed_.reserve(listedBefore_.size());
    idleKept_ = 0;
    const auto byPosition = [](const TListedEvent& a, const TListedEvent& b) {
        return a.listIndex < b.listIndex;
    };
    // Listed walks these entries by position. An event offered out of order is appended where it
    // comes, say 7 before 3, so the order is restored here.
    if (!std::is_sorted(listedBefore_.begin(), listedBefore_.end(), byPosition))
        std::sort(listedBefore_.begin(), listedBefore_.end(), byPosition);
    beforeAt_ = 0;
}

void TSchedulerFilteredEventList::Changed() {
    listedBefore_ = std::vector<TListedEvent>();
    beforeAt_ = 0;
}

// The reference holds until the next call, which may grow listed_ or overwrite unlisted_.
TSchedulerFilteredEventList::TListedEvent&
TSchedulerFilteredEventList::Listed(TSchedulerEvent& event) {
    // Only the store's own events change with its versions, not a copy.
    const int position = event.ListIndex();
    if (position < 0) {
        unlisted_ = TListedEvent();
        unlisted_.event = TSchedulerEventLink(&event);
        return unlisted_;
    }
    // Values, positions and calculators read under other versions, or from another store, may no
    // longer fit, so the entries of both listings are dropped.
    if (readFrom_ != storage_ || readChangeVersion_ != storage_->ChangeVersion() ||
        readListingVersion_ != storage_->ListingVersion()) {
        listed_.clear();
        listedBefore_.clear();
        beforeAt_ = 0;
        readFrom_ = storage_;
        readChangeVersion_ = storage_->ChangeVersion();
        readListingVersion_ = storage_->ListingVersion();
    }
    // Position alone is not enough: another event may have come to it, and a freed event's link
    // gives none.
    const auto same = [&](const TListedEvent& listed) {
        return listed.listIndex == position && listed.event.Get() == &event;
    };
    // An event offered once for each of several resources comes again at once.
    if (!listed_.empty() && same(listed_.back()))
        return listed_.back();
    // Events are offered in list order: the entry of the listing before is
    // found by walking on from the last one.
    auto before = listedBefore_.begin() + static_cast<std::ptrdiff_t>(beforeAt_);
    const auto earlier = [](const TListedEvent& listed, int index) {
        return listed.listIndex < index;
    };
    if (before != listedBefore_.end() && before->listIndex > position)
        before = std::lower_bound(listedBefore_.begin(), before, position, earlier);
    // What it walks past is not offered again: its memory goes now.
    for (; before != listedBefore_.end() && earlier(*before, position); ++before)
        *before = TListedEvent();
    beforeAt_ = static_cast<std::size_t>(before - listedBefore_.begin());
    if (before != listedBefore_.end() && same(*before)) {
        // The emptied entry keeps its position but has no link, so it cannot match a second time.
        listed_.push_back(std::move(*before));
    } else {
        listed_.emplace_back();
        listed_.back().listIndex = position;
        listed_.back().event = TSchedulerEventLink(&event);
    }
    return listed_.back();
}

// No values yet means not read yet: the first copy reads them, and later copies in this listing or
// the next use them again.
const TCopyValues& TSchedulerFilteredEventList::ValuesOf(TListedEvent& listed) {
    if (listed.values.Count() == 0) {
        TSchedulerEvent& event = *listed.event.Get();
        listed.values = event.EventType() == etPattern
                            ? TSchedulerControlEvent::OccurrenceValuesOf(event)
                            : TSchedulerControlEvent::ValuesOf(event);
        listed.values.SetTimeBias(CopyTimeBias(event));
    }
    return listed.values;
}

// A kept calculator serves again if it was made for the same mode and can restart. The replaced
// numbers are read only along with a new calculator; they hold until then, since a store change
// drops the whole entry.
IOccurrenceCalculator* TSchedulerFilteredEventList::CalculatorOf(TListedEvent& listed) {
    const TSchedulerEvent& pattern = *listed.event.Get();
    // An occurrence that began on an earlier day may still reach into the range.
    const double from = start_ - pattern.Duration();
    if (!listed.calculator || listed.calculatorReminders != reminderMode_ ||
        !listed.calculator->Restart(from, finish_)) {
        listed.calculator =
            storage_->CreateOccurrenceCalculator(pattern, from, finish_, reminderMode_);
        listed.calculatorReminders = reminderMode_;
        listed.replaced.clear();
        for (const TSchedulerEvent* e = pattern.NextException(); e; e = e->NextException())
            listed.replaced.push_back(e->RecurrenceIndex());
    }
    return listed.calculator.get();
}

TSchedulerControlEvent* TSchedulerFilteredEventList::CreateControlEvent(TSchedulerEvent* event) {
    TSchedulerControlEvent* copy = MakeCopy(event);
    copy->SetTimeBias(CopyTimeBias(*event));
    return copy;
}

TSchedulerControlEvent* TSchedulerFilteredEventList::AddEvent(TSchedulerEvent* event) {
    TSchedulerControlEvent* copy = CreateControlEvent(event);
    Add(copy);
    return copy;
}

void TSchedulerFilteredEventList::CheckEvent(TSchedulerEvent* event, const Variant& resourceID) {
    switch (event->EventType()) {
    case etNone:
    case etCustom:
        CheckSimpleEvent(event, resourceID);
        break;
    case etPattern:
        CheckRecurrenceEvent(event, resourceID);
        break;
    default:
        break;
    }
}

void TSchedulerFilteredEventList::SetReminderMode(bool value, double now) {
    reminderMode_ = value;
    now_ = now;
}

void TSchedulerFilteredEventList::CheckSimpleEvent(TSchedulerEvent* event,
                                                   const Variant& resourceID) {
    // The cheap time test first: it decides for nearly every event.
    if (reminderMode_) {
        // There is no lower bound: reminders that fell due before start_ are listed too.
        if (!event->Reminder() || event->ReminderDate() > finish_)
            return;
    } else if (event->Start() > finish_ || event->Finish() < start_) {
        // Both ends count: an event that finishes exactly at start_ is listed.
        return;
    }
    if (!resourceID.IsNull() && !event->IsSharedWithResource(resourceID))
        return;
    const TCopyValues& values = ValuesOf(Listed(*event));
    if (!Shows(values) || !storage_->DoFilterEvent(event))
        return;
    TSchedulerControlEvent* copy = MakeCopy(event, values);
    copy->SetPattern(event->Pattern());
    Add(copy);
}

void TSchedulerFilteredEventList::CheckRecurrenceEvent(TSchedulerEvent* pattern,
                                                       const Variant& resourceID) {
    if (reminderMode_ && !pattern->Reminder())
        return;
    if (!resourceID.IsNull() && !pattern->IsSharedWithResource(resourceID))
        return;
    TListedEvent& listed = Listed(*pattern);
    TSchedulerControlEvent* lastAdded = nullptr;
    std::optional<TOccurrenceSeries> series;
    if (IOccurrenceCalculator* calculator = CalculatorOf(listed)) {
        while (calculator->GetNextOccurrence()) {
            // An occurrence that has an exception is skipped here: a custom one comes to
            // CheckEvent as an event of its own.
            if (std::find(listed.replaced.begin(), listed.replaced.end(),
                          calculator->OccurrenceIndex()) == listed.replaced.end() &&
                !AddOccurrence(listed, *calculator, lastAdded, series))
                break;
        }
    }
    // A series with nothing in the range keeps what was read of it for the
    // next listing only while such series are fewer than the copies made:
    // what a list keeps grows with its copies, not with the store.
    if (!series && !listed_.empty() && &listed_.back() == &listed) {
        // With 3 copies in the list and 3 idle series kept, the next idle series is dropped. Only
        // the last entry can be popped, hence the address test, which also rules out unlisted_.
        if (idleKept_ < GetCount())
            ++idleKept_;
        else
            listed_.pop_back();
    }
}

bool TSchedulerFilteredEventList::AddOccurrence(TListedEvent& listed,
                                                const IOccurrenceCalculator& calculator,
                                                TSchedulerControlEvent*& lastAdded,
                                                std::optional<TOccurrenceSeries>& series) {
    TSchedulerEvent* pattern = listed.event.Get();
    const double start = calculator.OccurrenceStart();
    const double finish = calculator.OccurrenceFinish();
    if (reminderMode_) {
        // Minutes become a fraction of a day: an occurrence at 100.5 with 360 minutes has its
        // reminder at 100.25. Reminders up to the dismissed moment are skipped.
        const double moment = start - pattern->ReminderMinutesBeforeStart() / 1440.0;
        if (!(pattern->RecurrenceInfo().DismissDate() < moment && moment < finish_))
            return true;
        // Of the reminders that fell due on earlier days only the latest stays.
        if (lastAdded && std::trunc(now_) > std::trunc(moment)) {
            // With now_ at 10.4 and moments 8.25, 9.25 and 10.25, the second frees the first, but
            // the third, due today, leaves the second in place.
            FreeEvent(lastAdded);
            lastAdded = nullptr;
        }
    } else if (start > finish_ || finish < start_) {
        return true;
    }
    // Made only once an occurrence passes the range test, as CheckRecurrenceEvent takes an empty
    // series for nothing in the range. The whole series shares these values, so one refusal by
    // Shows ends the loop.
    if (!series) {
        series.emplace(pattern, ValuesOf(listed));
        if (!Shows(series->values))
            return false;
    }
    const double shift = storage_->TimeBias() - series->values.TimeBias();
    TSchedulerControlEvent* copy =
        MakeCopy(*series, start + shift, finish + shift, calculator.OccurrenceIndex());
    Add(copy);
    // The filter judges the finished copy, already in the list; a refused one is taken out again
    // and the series goes on.
    if (!storage_->DoFilterEvent(copy)) {
        FreeEvent(copy);
        return true;
    }
    lastAdded = copy;
    return true;
}

// Out of the list first, as its slot may go to the next copy at once.
void TSchedulerFilteredEventList::FreeEvent(TSchedulerControlEvent* copy) {
    Remove(copy);
    FreeCopy(copy);
}

} // namespace kelmo
