/*
 * Turns the copies a store gives for a span of time into sorted display entries and answers
 * questions about them by index. The rebuild is the centre: it reads and describes the copies,
 * drops the hidden ones, sorts, restores the selection from its keys and marks conflicts last.
 * Resources, the images handler and the choice about events without a resource are only stored by
 * their setters and take effect at the next rebuild. Entries point to copies obtained from list_,
 * and an index holds only until the next rebuild, while a key outlasts it.
 */
#include "scheduler/event_cache.h"

#include "core/storage.h"
#include "scheduler/event_labels.h"
#include "scheduler/scheduler_dates.h"
#include "text/code_page.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

int DisplayEvent::firstDay() const {
    return dayOf(start);
}

int DisplayEvent::lastDay() const {
    const int last = dayOf(finish);
    // An event from 10.5 to 12.0 ends on day 11, not 12. One of no length at 12.0 stays on day 12,
    // and the maximum keeps the last day from falling before the first.
    return (finish > start && finish - last < 1e-7) ? std::max(last - 1, firstDay()) : last;
}

bool displayBefore(const DisplayEvent& a, const DisplayEvent& b) {
    if (a.longEvent != b.longEvent)
        return a.longEvent;
    if (a.start != b.start)
        return a.start < b.start;
    if (a.finish != b.finish)
        return a.finish > b.finish;
    // The record index settles events equal in all else, so their order does not hang on how the
    // store listed them.
    return a.event->RecordIndex() < b.event->RecordIndex();
}

EventKey EventKey::of(const TSchedulerEvent& event) {
    // An event without a record gets a fixed key, the same for all such events, and its
    // identifiers are not read.
    if (event.RecordIndex() == -1)
        return {Variant::Null(), Variant::Null(), -1};
    return {event.ID(), event.ParentID(), event.RecurrenceIndex()};
}

bool EventKey::matches(const TSchedulerEvent& event) const {
    return VarEquals(id, event.ID()) && VarEquals(parentID, event.ParentID()) &&
           recurrenceIndex == event.RecurrenceIndex();
}

void SchedulerEventCache::setStorage(TCustomSchedulerStorage* storage) {
    // The entries point to copies from the list, so they go before the list is set up anew.
    // Nothing is read from the new store until a rebuild.
    events_.clear();
    list_.Init(start_, finish_, storage);
    storage_ = storage;
    selection_.clear();
}

void SchedulerEventCache::setResources(std::vector<SchedulerResource> resources) {
    // Until the next rebuild the resource bits of the entries still count positions in the
    // previous list.
    resources_ = std::move(resources);
}

void SchedulerEventCache::setRange(double start, double finish) {
    start_ = start;
    finish_ = finish;
    rebuild();
}

void SchedulerEventCache::rebuild() {
    events_.clear();
    if (!storage_) {
        list_.Init(start_, finish_, nullptr);
        return;
    }
    storage_->GetEvents(list_, start_, finish_);
    events_.reserve(list_.GetCount());
    for (int i = 0; i < list_.GetCount(); ++i) {
        DisplayEvent shown = describe(list_.GetEvent(i));
        // No bit set means hidden only while every resource has a bit. With more than 64 the event
        // may belong to a later one, so it is kept.
        if (!shown.noResource && shown.resources == 0 && !resources_.empty() &&
            resources_.size() <= 64)
            continue; // only hidden resources hold it
        // With no resources listed, describe marks every event as having none, so this filter must
        // not apply then.
        if (shown.noResource && !showWithoutResource_ && !resources_.empty())
            continue;
        events_.push_back(std::move(shown));
    }
    // Sorting comes before the conflicts are marked, because that step works with indexes into the
    // sorted entries.
    std::stable_sort(events_.begin(), events_.end(), displayBefore);
    for (DisplayEvent& shown : events_) {
        shown.selected =
            std::any_of(selection_.begin(), selection_.end(),
                        [&](const EventKey& key) { return key.matches(*shown.event); });
    }
    // Keys of events that left the span go, as a selection of what is shown.
    selection_.clear();
    for (const DisplayEvent& shown : events_) {
        if (shown.selected)
            selection_.push_back(EventKey::of(*shown.event));
    }
    markConflicts();
}

DisplayEvent SchedulerEventCache::describe(TSchedulerControlEvent* copy) const {
    DisplayEvent shown;
    shown.event = copy;
    shown.start = copy->Start();
    shown.finish = copy->Finish();
    shown.caption = toQString(copy->Caption());
    shown.location = toQString(copy->Location());
    const int color = copy->LabelColor();
    if (color != clDefault)
        shown.label = fromTColor(color);
    shown.state = copy->State();
    shown.type = copy->EventType();
    shown.allDay = copy->AllDayEvent();
    // The tolerance of 1e-7 day, about 9 milliseconds, lets a span of 0.99999995 count as a full
    // day despite rounding.
    shown.longEvent = shown.allDay || shown.finish - shown.start >= 1.0 - 1e-7;
    shown.hasReminder = copy->Reminder();
    const Variant resource = copy->GetResourceID();
    shown.noResource = resource.IsEmptyOrNull();
    if (!shown.noResource) {
        // The mask has 64 bits, and a shift by 64 or more would be undefined.
        const int n = std::min<int>(static_cast<int>(resources_.size()), 64);
        for (int r = 0; r < n; ++r) {
            if (copy->IsSharedWithResource(resources_[r].id))
                shown.resources |= std::uint64_t{1} << r;
        }
        // Without resources to group by, every event has a place.
        if (resources_.empty())
            shown.noResource = true;
    }
    if (imagesHandler_)
        imagesHandler_(copy, shown.images);
    return shown;
}

void SchedulerEventCache::markConflicts() {
    // Sweep in start order; only events that are not free take part.
    std::vector<int> order;
    // Conflict flags are only raised here, never lowered; they start false because the rebuild
    // describes each event afresh.
    for (int i = 0; i < count(); ++i) {
        if (events_[i].state != 0)
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return events_[a].start < events_[b].start; });
    std::vector<int> active;
    for (int i : order) {
        DisplayEvent& e = events_[i];
        // As starts only grow along the order, an event finished by this start cannot meet any
        // later one. With 9-11, 10-12 and 11-13, the first is dropped before the third is checked,
        // and the second conflicts with both.
        std::erase_if(active, [&](int a) { return events_[a].finish <= e.start; });
        for (int a : active) {
            DisplayEvent& other = events_[a];
            const bool shared =
                e.noResource || other.noResource || (e.resources & other.resources) != 0;
            // The second comparison matters for an event of no length: at the very start of
            // another it does not conflict, but inside the other it does.
            if (shared && other.finish > e.start && e.finish > other.start) {
                e.conflict = true;
                other.conflict = true;
            }
        }
        active.push_back(i);
    }
}

int SchedulerEventCache::indexOf(const TSchedulerEvent* event) const {
    for (int i = 0; i < count(); ++i) {
        if (events_[i].event == event)
            return i;
    }
    return -1;
}

void SchedulerEventCache::select(int index, bool add, bool toggle) {
    // Only a plain choice clears the others first; add and toggle leave them alone. Any index from
    // 0 up must be below count(), which is not checked here.
    if (index < 0 || (!add && !toggle)) {
        for (DisplayEvent& e : events_)
            e.selected = false;
        selection_.clear();
    }
    if (index < 0)
        return;
    DisplayEvent& e = events_[index];
    const bool on = toggle ? !e.selected : true;
    e.selected = on;
    // Removing the key first serves both cases: switching off ends here, and adding an event
    // already selected leaves no second key.
    std::erase_if(selection_, [&](const EventKey& key) { return key.matches(*e.event); });
    if (on)
        selection_.push_back(EventKey::of(*e.event));
}

void SchedulerEventCache::clearSelection() {
    select(-1, false, false);
}

// The indexes come in display order, not in the order in which the events were chosen.
std::vector<int> SchedulerEventCache::selectedIndexes() const {
    std::vector<int> result;
    for (int i = 0; i < count(); ++i) {
        if (events_[i].selected)
            result.push_back(i);
    }
    return result;
}

void SchedulerEventCache::selectAfterRebuild(const EventKey& key) {
    // Only the keys change here; the entries keep their selected flags until the rebuild matches
    // them against this key. If none matches, the selection ends up empty.
    selection_.assign(1, key);
}

bool SchedulerEventCache::collides(double start, double finish, int state, const DisplayEvent& like,
                                   int except) const {
    if (state == 0)
        return false;
    // A negative except stands for a span that is not shown yet, so there is no entry to leave
    // out.
    const DisplayEvent* self = except >= 0 ? &events_[except] : nullptr;
    for (int i = 0; i < count(); ++i) {
        const DisplayEvent& other = events_[i];
        // Spans that only touch do not collide: 10-11 against 11-12 fails, since 11 is not greater
        // than 11.
        if (i == except || other.state == 0 || !(other.finish > start && finish > other.start))
            continue;
        // An entry from the same source is passed over unless it is an occurrence, so the other
        // occurrences of a series still count. Events with a null source are not treated as
        // related.
        if (self && other.event->Source() && other.event->Source() == self->event->Source() &&
            other.type != etOccurrence)
            continue;
        // The resources come from like, not from the entry at except, so a caller can test a span
        // under other resources.
        if (like.noResource || other.noResource || (like.resources & other.resources) != 0)
            return true;
    }
    return false;
}

} // namespace kelmo
