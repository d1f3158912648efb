#include "platform/scheduler/control/event_cache.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/lists/control_event_id.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/text/code_page.h"

#include <algorithm>

namespace kelmo {

void SchedulerEventCache::setStorage(TCustomSchedulerStorage* storage) {
    events_.clear();
    list_.SelectionClear();
    list_.Init(start_, finish_, storage);
    storage_ = storage;
}

void SchedulerEventCache::setResources(std::vector<SchedulerResource> resources) {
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
    list_.BeforeUpdate();
    list_.SetSelStart(start_);
    list_.SetSelFinish(finish_);
    storage_->GetEvents(list_, start_, finish_);
    events_.reserve(list_.GetCount());
    for (int i = 0; i < list_.GetCount(); ++i) {
        TSchedulerControlEvent* copy = list_.GetEvent(i);
        // The list may hold more than the span (what is selected or dragged).
        if (copy->Start() > finish_ || copy->Finish() < start_)
            continue;
        DisplayEvent shown = describe(copy);
        if (!shown.noResource && shown.resources == 0 && resources_.size() <= 64)
            continue; // only resources not shown hold it
        events_.push_back(std::move(shown));
    }
    // The order of the store's event lists (long events first, then by start,
    // the longer first, then by record), on the times already read: reading
    // them through the copies made the sort a sixth of a month's rebuild.
    const auto isLong = [](const DisplayEvent& e) { return e.allDay || e.finish - e.start >= 1; };
    std::stable_sort(events_.begin(), events_.end(),
                     [&](const DisplayEvent& a, const DisplayEvent& b) {
                         if (isLong(a) != isLong(b))
                             return isLong(a);
                         if (a.start != b.start)
                             return a.start < b.start;
                         if (a.finish != b.finish)
                             return a.finish > b.finish;
                         return a.event->RecordIndex() < b.event->RecordIndex();
                     });
    readSelection();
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
    shown.longEvent = shown.allDay || shown.finish - shown.start >= 1.0 - 1e-7;
    shown.hasReminder = copy->Reminder();
    // Without resources to group by, every event has a place.
    shown.noResource = resources_.empty() || copy->GetResourceID().IsEmptyOrNull();
    if (!shown.noResource) {
        const int n = std::min<int>(static_cast<int>(resources_.size()), 64);
        for (int r = 0; r < n; ++r) {
            if (copy->IsSharedWithResource(resources_[r].id))
                shown.resources |= std::uint64_t{1} << r;
        }
    }
    if (imagesHandler_)
        imagesHandler_(copy, shown.images);
    return shown;
}

void SchedulerEventCache::markConflicts() {
    // Sweep in start order; only events that are not free take part, and
    // spans that only touch do not collide.
    std::vector<int> order;
    for (int i = 0; i < count(); ++i) {
        if (events_[i].state != 0)
            order.push_back(i);
    }
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return events_[a].start < events_[b].start; });
    std::vector<int> active;
    for (int i : order) {
        DisplayEvent& e = events_[i];
        std::erase_if(active, [&](int a) { return events_[a].finish <= e.start; });
        for (int a : active) {
            DisplayEvent& other = events_[a];
            const bool shared =
                e.noResource || other.noResource || (e.resources & other.resources) != 0;
            if (shared && other.finish > e.start && e.finish > other.start) {
                e.conflict = true;
                other.conflict = true;
            }
        }
        active.push_back(i);
    }
}

void SchedulerEventCache::readSelection() {
    for (DisplayEvent& e : events_)
        e.selected = list_.IsSelected(e.event);
}

int SchedulerEventCache::indexOf(const TSchedulerEvent& event) const {
    // Copies keep the identifier they were made with, also of an occurrence.
    const auto key = [](const TSchedulerEvent& copy) {
        return TSchedulerControlEventID(copy.CachedRecordID(), copy.ParentID(),
                                        copy.RecurrenceIndex());
    };
    const TSchedulerControlEventID wanted = key(event);
    const auto found = std::find_if(events_.begin(), events_.end(), [&](const DisplayEvent& shown) {
        return wanted.Equals(key(*shown.event));
    });
    return found == events_.end() ? -1 : static_cast<int>(found - events_.begin());
}

void SchedulerEventCache::select(int index, bool add, bool toggle) {
    if (index < 0) {
        list_.SelectionClear();
    } else {
        TShiftState shift = 0;
        if (add)
            shift |= ssShift;
        if (toggle)
            shift |= ssCtrl;
        list_.SelectionAdd(events_[index].event, shift);
    }
    readSelection();
}

void SchedulerEventCache::clearSelection() {
    select(-1, false, false);
}

std::vector<int> SchedulerEventCache::selectedIndexes() const {
    std::vector<int> result;
    for (int i = 0; i < count(); ++i) {
        if (events_[i].selected)
            result.push_back(i);
    }
    return result;
}

TSchedulerControlEvent* SchedulerEventCache::newCopy() {
    return list_.CreateEvent();
}

void SchedulerEventCache::dropNewCopy(TSchedulerControlEvent* copy) {
    list_.DeleteEvent(copy);
}

void SchedulerEventCache::post(TSchedulerControlEvent* copy) {
    // A stored plain event made recurring in the editor is now a series'
    // pattern, which the cached list writes back for no copy: it is written
    // whole, as a series edited as such is.
    if (copy->Source() && copy->EventType() == etPattern) {
        postSeries(*copy);
        return;
    }
    list_.BeforeEditing(copy, false);
    list_.PostEvent(copy);
}

void SchedulerEventCache::postSeries(TSchedulerControlEvent& copy) {
    // The series may have been deleted while its editor was open.
    TSchedulerEvent* pattern = copy.Source();
    if (!pattern)
        SchedulerError(errors::EventNoLongerStored);
    storage_->BeginUpdate();
    try {
        pattern->Assign(copy);
    } catch (...) {
        storage_->EndUpdateAfterFailure();
        throw;
    }
    storage_->EndUpdate();
}

void SchedulerEventCache::remove(TSchedulerControlEvent* copy, bool series) {
    if (series && copy->Pattern())
        copy->Pattern()->Delete();
    else
        list_.DeleteEvent(copy);
}

void SchedulerEventCache::beginDrag(int index) {
    TSchedulerControlEvent* copy = events_[index].event;
    list_.SelectionAdd(copy, 0);
    list_.BeforeEditing(copy, true);
    list_.CreateClones();
}

bool SchedulerEventCache::dragTo(double start, double finish, const Variant* from,
                                 const Variant* to) {
    TSchedulerFilteredEventList& clones = list_.Clones();
    if (clones.GetCount() == 0)
        return false;
    TSchedulerControlEvent* clone = clones.GetEvent(0);
    clone->SetStart(start);
    clone->SetFinish(finish);
    // Each drag step starts again from the resources of the source.
    clone->SetResourceID(clone->Source()->GetResourceID());
    if (from && to) {
        clone->UnshareWithResource(*from);
        clone->ShareWithResource(*to);
    }
    return list_.HasConflict(false, false);
}

void SchedulerEventCache::endDrag(bool accepted) {
    if (accepted)
        list_.PostClones(false);
    else
        list_.CancelClones();
}

} // namespace kelmo
