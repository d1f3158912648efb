// Lists of events. A plain list holds references it does not own; a filtered
// list holds the copies of one time range that the store's GetEvents makes,
// one per event and one per occurrence of a pattern, and owns them.
#pragma once

#include "core/control_event.h"
#include "core/variant.h"

#include <functional>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class IOccurrenceCalculator;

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
    TSchedulerEvent* GetEvent(int index) const { return items_[index]; }
    int GetCount() const { return static_cast<int>(items_.size()); }
    TSchedulerEvent* GetFirst() const { return items_.empty() ? nullptr : items_.front(); }
    TSchedulerEvent* GetLast() const { return items_.empty() ? nullptr : items_.back(); }
    void Sort(const std::function<int(TSchedulerEvent*, TSchedulerEvent*)>& compare);
    void Assign(const TSchedulerEventList* other);
    void Clear() { DoClear(false); }
    void DestroyItems() { DoClear(true); }

protected:
    virtual void EventAdded(TSchedulerEvent*) {}
    virtual void DoClear(bool freeItems);

private:
    std::vector<TSchedulerEvent*> items_;
};

class TSchedulerFilteredEventList : public TSchedulerEventList {
public:
    ~TSchedulerFilteredEventList() override;

    // Frees the current copies and keeps the range and the store.
    void Init(double start, double finish, TCustomSchedulerStorage* storage);
    // Offers an event: simple events and custom occurrences are copied when
    // they meet the range, patterns are expanded into their occurrences.
    virtual void CheckEvent(TSchedulerEvent* event, const Variant& resourceID);
    virtual void Changed() {}
    TSchedulerControlEvent* AddEvent(TSchedulerEvent* event);
    virtual TSchedulerControlEvent* CreateControlEvent(TSchedulerEvent* event);
    TSchedulerControlEvent* GetEvent(int index) const {
        return static_cast<TSchedulerControlEvent*>(TSchedulerEventList::GetEvent(index));
    }
    double Start() const { return start_; }
    double Finish() const { return finish_; }
    TCustomSchedulerStorage* Storage() const { return storage_; }

protected:
    void CheckSimpleEvent(TSchedulerEvent* event, const Variant& resourceID);
    void CheckRecurrenceEvent(TSchedulerEvent* pattern, const Variant& resourceID);
    void AddOccurrence(TSchedulerEvent* pattern, const IOccurrenceCalculator& calculator);

private:
    double start_ = 0;
    double finish_ = 0;
    TCustomSchedulerStorage* storage_ = nullptr;
};

} // namespace kelmo
