#include "calendar-store/core/event_list.h"

#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

int TSchedulerEventList::Add(TSchedulerEvent* event) {
    items_.push_back(event);
    EventAdded(event);
    return GetCount() - 1;
}

void TSchedulerEventList::Remove(TSchedulerEvent* event) {
    const int index = IndexOf(event);
    if (index >= 0)
        Delete(index);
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

TSchedulerFilteredEventList::~TSchedulerFilteredEventList() {
    DestroyItems();
}

void TSchedulerFilteredEventList::Init(double start, double finish,
                                       TCustomSchedulerStorage* storage) {
    DestroyItems();
    start_ = start;
    finish_ = finish;
    storage_ = storage;
}

TSchedulerControlEvent* TSchedulerFilteredEventList::CreateControlEvent(
    TSchedulerEvent* event, const std::vector<Variant>* values) {
    auto* copy =
        values ? new TSchedulerControlEvent(event, *values) : new TSchedulerControlEvent(event);
    copy->SetTimeBias(event->TimeBias());
    return copy;
}

TSchedulerControlEvent* TSchedulerFilteredEventList::AddEvent(TSchedulerEvent* event,
                                                              const std::vector<Variant>* values) {
    TSchedulerControlEvent* copy = CreateControlEvent(event, values);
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
        if (!event->Reminder() || event->ReminderDate() > finish_)
            return;
    } else if (event->Start() > finish_ || event->Finish() < start_) {
        return;
    }
    if (!resourceID.IsNull() && !event->IsSharedWithResource(resourceID))
        return;
    if (!storage_->DoFilterEvent(event))
        return;
    AddEvent(event)->SetPattern(event->Pattern());
}

void TSchedulerFilteredEventList::CheckRecurrenceEvent(TSchedulerEvent* pattern,
                                                       const Variant& resourceID) {
    if (reminderMode_ && !pattern->Reminder())
        return;
    if (!resourceID.IsNull() && !pattern->IsSharedWithResource(resourceID))
        return;
    // An occurrence that began on an earlier day may still reach into the range.
    auto calculator = storage_->CreateOccurrenceCalculator(*pattern, start_ - pattern->Duration(),
                                                           finish_, reminderMode_);
    if (!calculator)
        return;
    TSchedulerControlEvent* lastAdded = nullptr;
    std::vector<Variant> seriesValues;
    while (calculator->GetNextOccurrence()) {
        if (!pattern->GetOccurrenceByIndex(calculator->OccurrenceIndex()))
            AddOccurrence(pattern, *calculator, lastAdded, seriesValues);
    }
}

void TSchedulerFilteredEventList::AddOccurrence(TSchedulerEvent* pattern,
                                                const IOccurrenceCalculator& calculator,
                                                TSchedulerControlEvent*& lastAdded,
                                                std::vector<Variant>& seriesValues) {
    const double start = calculator.OccurrenceStart();
    const double finish = calculator.OccurrenceFinish();
    if (reminderMode_) {
        const double moment = start - pattern->ReminderMinutesBeforeStart() / 1440.0;
        if (!(pattern->RecurrenceInfo().DismissDate() < moment && moment < finish_))
            return;
        // Of the reminders that fell due on earlier days only the latest stays.
        if (lastAdded && std::trunc(now_) > std::trunc(moment)) {
            FreeEvent(lastAdded);
            lastAdded = nullptr;
        }
    } else if (start > finish_ || finish < start_) {
        return;
    }
    if (seriesValues.empty())
        seriesValues = TSchedulerControlEvent::ValuesOf(*pattern);
    TSchedulerControlEvent* copy = AddEvent(pattern, &seriesValues);
    const double shift = storage_->TimeBias() - copy->TimeBias();
    if (pattern->RecordIndex() >= 0)
        copy->SetParentID(pattern->ID());
    copy->SetValue(storage_->StartField(), Variant::Date(start + shift));
    copy->SetValue(storage_->FinishField(), Variant::Date(finish + shift));
    copy->SetRecurrenceIndex(calculator.OccurrenceIndex());
    copy->SetEventType(etOccurrence);
    copy->SetPattern(pattern);
    copy->SetValue(storage_->ReminderDateField(),
                   pattern->GetValueByIndex(storage_->ReminderDateField()->Index()));
    if (!storage_->DoFilterEvent(copy)) {
        FreeEvent(copy);
        return;
    }
    lastAdded = copy;
}

void TSchedulerFilteredEventList::FreeEvent(TSchedulerControlEvent* copy) {
    Remove(copy);
    copy->SetFreedByList();
    delete copy;
}

} // namespace kelmo
