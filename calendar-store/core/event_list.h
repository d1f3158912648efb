// Lists of events. A plain list holds references it does not own; a filtered
// list holds the copies of one time range that the store's GetEvents makes,
// one per event and one per occurrence of a pattern, and owns them.
#pragma once

#include "calendar-store/core/control_event.h"
#include "calendar-store/core/errors.h"
#include "calendar-store/core/variant.h"

#include <functional>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class IOccurrenceCalculator;

// Negative when the first event comes first, 0 when they are equal.
using TSchedulerEventCompare = std::function<int(TSchedulerEvent*, TSchedulerEvent*)>;

class TSchedulerEventList {
public:
    TSchedulerEventList() = default;
    virtual ~TSchedulerEventList() = default;
    TSchedulerEventList(const TSchedulerEventList&) = delete;
    TSchedulerEventList& operator=(const TSchedulerEventList&) = delete;

    int Add(TSchedulerEvent* event);
    void Remove(TSchedulerEvent* event);
    int IndexOf(const TSchedulerEvent* event) const;
    void Delete(int index);
    TSchedulerEvent* GetEvent(int index) const {
        CheckIndex(index, items_.size());
        return items_[index];
    }
    int GetCount() const { return static_cast<int>(items_.size()); }
    TSchedulerEvent* GetFirst() const { return items_.empty() ? nullptr : items_.front(); }
    TSchedulerEvent* GetLast() const { return items_.empty() ? nullptr : items_.back(); }
    virtual void Sort(const TSchedulerEventCompare& compare);
    void Assign(const TSchedulerEventList* other);
    void Clear() { DoClear(false); }
    void DestroyItems() { DoClear(true); }

protected:
    virtual void EventAdded(TSchedulerEvent*) {}
    virtual void DoClear(bool freeItems);
    // Takes out, in one pass, the events for which remove answers true.
    void RemoveIf(const std::function<bool(TSchedulerEvent*)>& remove);

private:
    std::vector<TSchedulerEvent*> items_;
};

class TSchedulerFilteredEventList : public TSchedulerEventList {
public:
    ~TSchedulerFilteredEventList() override;

    TSchedulerFilteredEventList() = default;
    // Frees the current copies and keeps the range and the store. The list
    // stays in the mode it is in.
    virtual void Init(double start, double finish, TCustomSchedulerStorage* storage);
    // Reminder mode lists the events and occurrences whose reminders fall due
    // up to Finish instead of those that meet the range; now decides which of
    // a pattern's earlier reminders are kept.
    void SetReminderMode(bool value, double now = 0);
    bool ReminderMode() const { return reminderMode_; }
    double Now() const { return now_; }
    // Offers an event: simple events and custom occurrences are copied when
    // they meet the range, patterns are expanded into their occurrences.
    virtual void CheckEvent(TSchedulerEvent* event, const Variant& resourceID);
    virtual void Changed() {}
    // values: read from event already (see TSchedulerControlEvent).
    TSchedulerControlEvent* AddEvent(TSchedulerEvent* event,
                                     const std::vector<Variant>* values = nullptr);
    virtual TSchedulerControlEvent* CreateControlEvent(TSchedulerEvent* event,
                                                       const std::vector<Variant>* values = nullptr);
    TSchedulerControlEvent* GetEvent(int index) const {
        return static_cast<TSchedulerControlEvent*>(TSchedulerEventList::GetEvent(index));
    }
    double Start() const { return start_; }
    double Finish() const { return finish_; }
    TCustomSchedulerStorage* Storage() const { return storage_; }
    // Frees a copy of this list and takes it out.
    void FreeEvent(TSchedulerControlEvent* copy);

protected:
    void CheckSimpleEvent(TSchedulerEvent* event, const Variant& resourceID);
    void CheckRecurrenceEvent(TSchedulerEvent* pattern, const Variant& resourceID);
    // seriesValues: the pattern's values once the first occurrence has read them.
    void AddOccurrence(TSchedulerEvent* pattern, const IOccurrenceCalculator& calculator,
                       TSchedulerControlEvent*& lastAdded, std::vector<Variant>& seriesValues);

private:
    double start_ = 0;
    double now_ = 0;
    bool reminderMode_ = false;
    double finish_ = 0;
    TCustomSchedulerStorage* storage_ = nullptr;
};

} // namespace kelmo
