// Lists of events. A plain list holds references it does not own; a filtered
// list holds the copies of one time range that the store's GetEvents makes,
// one per event and one per occurrence of a pattern, and owns them.
#pragma once

#include "calendar-store/core/control_event.h"
#include "calendar-store/core/copy_pool.h"
#include "calendar-store/core/errors.h"
#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;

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

// The copies of a filtered list are made by the list (AddEvent,
// CreateControlEvent, GetEvents) and freed by it (FreeEvent, Init, its end).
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
    // The list has been filled: what the listing before read and this one
    // did not take over goes.
    virtual void Changed();
    TSchedulerControlEvent* AddEvent(TSchedulerEvent* event);
    // A copy of the event with this list's time bias, to be added to this
    // list or freed by it.
    TSchedulerControlEvent* CreateControlEvent(TSchedulerEvent* event);
    TSchedulerControlEvent* GetEvent(int index) const {
        return static_cast<TSchedulerControlEvent*>(TSchedulerEventList::GetEvent(index));
    }
    double Start() const { return start_; }
    double Finish() const { return finish_; }
    TCustomSchedulerStorage* Storage() const { return storage_; }
    // Frees a copy of this list and takes it out.
    void FreeEvent(TSchedulerControlEvent* copy);

protected:
    void DoClear(bool freeItems) override;
    // A copy made from the arguments in this list's memory, and its end.
    template <class... Args> TSchedulerControlEvent* MakeCopy(Args&&... args) {
        void* memory = pool_.Take();
        try {
            return new (memory) TSchedulerControlEvent(std::forward<Args>(args)...);
        } catch (...) {
            pool_.Give(memory);
            throw;
        }
    }
    void FreeCopy(TSchedulerControlEvent* copy) noexcept;
    // Whether the list takes copies of an event whose values are these
    // (ValuesOf, or OccurrenceValuesOf for a pattern): of every event here.
    virtual bool Shows(const TCopyValues&) const { return true; }
    // The time bias of the copies this list makes of the event: the event's.
    virtual double CopyTimeBias(const TSchedulerEvent& event) const { return event.TimeBias(); }
    void CheckSimpleEvent(TSchedulerEvent* event, const Variant& resourceID);
    void CheckRecurrenceEvent(TSchedulerEvent* pattern, const Variant& resourceID);

private:
    // What a listing reads of an event once, and keeps while the store stays
    // as it is: the listing after it takes over what it uses again (a view
    // going on to the next week meets the same series). Reading it is most of
    // making the copies.
    struct TListedEvent {
        int listIndex = -1;
        // None once the event is freed: another may then come at its address.
        TSchedulerEventLink event;
        // What the copies take from the event (TSchedulerControlEvent::
        // ValuesOf, for a pattern OccurrenceValuesOf) with this list's time
        // bias, read for the first copy.
        TCopyValues values;
        // A pattern's: the numbers of the occurrences its exceptions stand
        // for, and its calculator with the mode it was made for.
        std::vector<int> replaced;
        std::unique_ptr<IOccurrenceCalculator> calculator;
        bool calculatorReminders = false;
    };
    // The entry of an event offered to this listing.
    TListedEvent& Listed(TSchedulerEvent& event);
    const TCopyValues& ValuesOf(TListedEvent& listed);
    // The pattern's calculator for this listing's range and mode.
    IOccurrenceCalculator* CalculatorOf(TListedEvent& listed);
    // One occurrence the calculator stands on; series: what the pattern's
    // occurrence copies share, made for the first. False when the list does
    // not show the series.
    bool AddOccurrence(TListedEvent& listed, const IOccurrenceCalculator& calculator,
                       TSchedulerControlEvent*& lastAdded,
                       std::optional<TOccurrenceSeries>& series);
    // What this listing read, and what the one before it read, each by the
    // events' positions in the store's list (the order they are offered in).
    std::vector<TListedEvent> listed_;
    std::vector<TListedEvent> listedBefore_;
    // Where the last entry of the listing before was looked for.
    std::size_t beforeAt_ = 0;
    // Entries kept of series with nothing in the range.
    int idleKept_ = 0;
    // An event of no store (a copy) is read afresh each time.
    TListedEvent unlisted_;
    // The store and its versions when what is kept was read.
    const TCustomSchedulerStorage* readFrom_ = nullptr;
    std::uint64_t readChangeVersion_ = 0;
    std::uint64_t readListingVersion_ = 0;
    TCopyPool pool_;

    double start_ = 0;
    double now_ = 0;
    bool reminderMode_ = false;
    double finish_ = 0;
    TCustomSchedulerStorage* storage_ = nullptr;
};

} // namespace kelmo
