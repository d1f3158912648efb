// The selected copies of one event list. The selection keeps keys, not
// copies: the keys outlive every rebuild of the list and find the selected
// events again among the new copies at each Update.
#pragma once

#include "calendar-store/core/errors.h"
#include "calendar-store/core/selection_adapter.h"
#include "calendar-store/lists/control_event_id.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelmo {

class TSchedulerEventList;
class TSchedulerControlEvent;

class TSchedulerEventSelection : public ISchedulerSelectionAdapter {
public:
    // Called with the copy whose state changed, or with none.
    using TSelectionChanged = std::function<void(TSchedulerControlEvent* event)>;

    explicit TSchedulerEventSelection(TSchedulerEventList* eventList);
    virtual ~TSchedulerEventSelection();
    TSchedulerEventSelection(const TSchedulerEventSelection&) = delete;
    TSchedulerEventSelection& operator=(const TSchedulerEventSelection&) = delete;

    // A click: without Shift or Ctrl only this event stays selected; with
    // Ctrl a selected event is unselected; with Shift or Ctrl it is added.
    // An absent event clears the selection.
    void Add(TSchedulerControlEvent* event, TShiftState shift) override;
    // Only this key; the copies follow at the next Update.
    void Select(const TSchedulerControlEventID& key);
    void Clear() override;
    bool IsSelected(TSchedulerControlEvent* event) override;
    // Sorts the keys and finds the selected copies in the list again; keys of
    // events no longer in the list go.
    void Update() override;

    int GetCount() const { return static_cast<int>(items_.size()); }
    TSchedulerControlEvent* GetItem(int index) const {
        CheckIndex(index, items_.size());
        return items_[index];
    }
    int GetKeyCount() const { return static_cast<int>(keys_.size()); }
    const TSchedulerControlEventID& GetKey(int index) const {
        CheckIndex(index, keys_.size());
        return *keys_[index];
    }
    // Position among the selected copies, by object; -1 when absent.
    int IndexOf(const TSchedulerControlEvent* event) const;
    // Position among the sorted keys; -1 when absent.
    int KeyIndexOf(const TSchedulerControlEvent* event) const;

    TSchedulerEventList* EventList() const { return eventList_; }
    TSelectionChanged OnEventSelectionChanged;

protected:
    void DoEventSelectionChanged(TSchedulerControlEvent* event);

private:
    void ClearKeys();
    void SortKeys();

    TSchedulerEventList* eventList_;
    std::vector<std::unique_ptr<TSchedulerControlEventID>> keys_;
    std::vector<TSchedulerControlEvent*> items_;
};

} // namespace kelmo
