#include "platform/scheduler/control/event_cache.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/lists/control_event_id.h"
#include "platform/scheduler/control/conflict_marks.h"
#include "platform/scheduler/control/event_labels.h"
#include "platform/text/code_page.h"

#include <algorithm>

namespace kelmo {

namespace {
// The order of the store's event lists: long events first, then by start,
// the longer first, then by record; on the times already read (reading them
// through the copies made the sort a sixth of a month's rebuild), and as keys
// of their own, so that each event, with its texts and images, moves once.
struct ShownOrder {
    bool shortEvent;
    double start;
    double finish;
    int record;
    std::uint32_t position;

    explicit ShownOrder(const DisplayEvent& e, std::uint32_t at)
        : shortEvent(!(e.allDay || e.finish - e.start >= 1)), start(e.start), finish(e.finish),
          record(e.record), position(at) {}
    bool operator<(const ShownOrder& o) const {
        if (shortEvent != o.shortEvent)
            return o.shortEvent;
        if (start != o.start)
            return start < o.start;
        if (finish != o.finish)
            return finish > o.finish;
        if (record != o.record)
            return record < o.record;
        return position < o.position;
    }
};

bool shownBefore(const DisplayEvent& a, const DisplayEvent& b) {
    return ShownOrder(a, 0) < ShownOrder(b, 0);
}

// Sorts the events from first on.
void sortShown(std::vector<DisplayEvent>& events, std::size_t first) {
    std::vector<ShownOrder> order;
    order.reserve(events.size() - first);
    for (std::size_t i = first; i < events.size(); ++i)
        order.emplace_back(events[i], static_cast<std::uint32_t>(i));
    std::sort(order.begin(), order.end());
    std::vector<DisplayEvent> sorted;
    sorted.reserve(order.size());
    for (const ShownOrder& key : order)
        sorted.push_back(std::move(events[key.position]));
    // Sorting them all: the sorted ones take the place of the list instead of
    // moving back into it (a year's copies are megabytes to move).
    if (first == 0) {
        events.swap(sorted);
        return;
    }
    std::move(sorted.begin(), sorted.end(), events.begin() + static_cast<std::ptrdiff_t>(first));
}

// The texts of a series' copies are alike, and its copies come together:
// converting each only when it differs from the one before saves most.
const QString& convertedText(std::string&& bytes, std::string& lastBytes, QString& lastText) {
    if (bytes != lastBytes || lastText.isNull()) {
        lastText = toQString(bytes);
        lastBytes = std::move(bytes);
    }
    return lastText;
}
} // namespace

bool sameResourceIDs(const std::vector<SchedulerResource>& a,
                     const std::vector<SchedulerResource>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SchedulerResource& x, const SchedulerResource& y) {
                          return VarEquals(x.id, y.id);
                      });
}

void SchedulerEventCache::setStorage(TCustomSchedulerStorage* storage) {
    events_.clear();
    list_.SelectionClear();
    list_.Init(start_, finish_, storage);
    storage_ = storage;
    listed_ = false;
}

void SchedulerEventCache::setResources(std::vector<SchedulerResource> resources) {
    if (!sameResourceIDs(resources, resources_))
        listed_ = false;
    resources_ = std::move(resources);
}

void SchedulerEventCache::setRange(double start, double finish) {
    if (start != start_ || finish != finish_)
        listed_ = false;
    start_ = start;
    finish_ = finish;
    rebuild();
}

void SchedulerEventCache::rebuild() {
    if (!storage_) {
        events_.clear();
        list_.Init(start_, finish_, nullptr);
        listed_ = false;
        return;
    }
    list_.BeforeUpdate();
    if (!relistChanged())
        relistAll();
    changeVersion_ = storage_->ChangeVersion();
    listingVersion_ = storage_->ListingVersion();
    listed_ = true;
    readSelection();
    markConflicts(events_);
}

void SchedulerEventCache::relistAll() {
    events_.clear();
    list_.SetSelStart(start_);
    list_.SetSelFinish(finish_);
    storage_->GetEvents(list_, start_, finish_);
    events_.reserve(list_.GetCount());
    describeFrom(0);
    sortShown(events_, 0);
}

bool SchedulerEventCache::relistChanged() {
    if (!listed_)
        return false;
    const int first = list_.RelistChanged(
        start_, finish_, changeVersion_, listingVersion_,
        [this](const std::vector<TSchedulerControlEvent*>& going) {
            std::vector<const TSchedulerControlEvent*> sorted(going.begin(), going.end());
            std::sort(sorted.begin(), sorted.end());
            std::erase_if(events_, [&](const DisplayEvent& shown) {
                return std::binary_search(sorted.begin(), sorted.end(), shown.event);
            });
        });
    if (first < 0)
        return false;
    const auto kept = static_cast<std::ptrdiff_t>(events_.size());
    describeFrom(first);
    sortShown(events_, static_cast<std::size_t>(kept));
    std::inplace_merge(events_.begin(), events_.begin() + kept, events_.end(), shownBefore);
    return true;
}

void SchedulerEventCache::describeFrom(int first) {
    for (int i = first; i < list_.GetCount(); ++i) {
        TSchedulerControlEvent* copy = list_.GetEvent(i);
        // The list may hold more than the span (what is selected or dragged).
        if (copy->Start() > finish_ || copy->Finish() < start_)
            continue;
        DisplayEvent shown = describe(copy);
        if (!shown.noResource && shown.resources == 0 && resources_.size() <= 64)
            continue; // only resources not shown hold it
        events_.push_back(std::move(shown));
    }
}

DisplayEvent SchedulerEventCache::describe(TSchedulerControlEvent* copy) {
    DisplayEvent shown;
    shown.event = copy;
    shown.start = copy->Start();
    shown.finish = copy->Finish();
    shown.record = copy->RecordIndex();
    shown.caption = convertedText(copy->Caption(), captionBytes_, caption_);
    shown.location = convertedText(copy->Location(), locationBytes_, location_);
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
