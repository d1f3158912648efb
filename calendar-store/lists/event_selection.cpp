/*
 * Holds a selection as sorted keys plus pointers to the matching copies in the list. Changes are
 * made to the keys; Update then finds the copies and rebuilds the keys from them. Lookups are
 * binary searches, so the keys must be in order whenever KeyIndexOf runs.
 */
#include "calendar-store/lists/event_selection.h"

#include "calendar-store/core/event_list.h"

#include <algorithm>

namespace kelmo {

TSchedulerEventSelection::TSchedulerEventSelection(TSchedulerEventList* eventList)
    : eventList_(eventList) {
}

TSchedulerEventSelection::~TSchedulerEventSelection() = default;

void TSchedulerEventSelection::Add(TSchedulerControlEvent* event, TShiftState shift) {
    // Read before the keys change, because the handler is called only when this event's state
    // differs at the end.
    const bool was = event && IsSelected(event);
    if (!event || (shift & (ssShift | ssCtrl)) == 0)
        ClearKeys();
    if (event) {
        const int index = KeyIndexOf(event);
        if ((shift & ssCtrl) && index >= 0)
            keys_.erase(keys_.begin() + index);
        else if (index < 0)
            keys_.push_back(std::make_unique<TSchedulerControlEventID>(*event));
    }
    // A new key was appended out of order; Update sorts it in before IsSelected searches again,
    // and drops it if the list has no such event.
    Update();
    if (event && IsSelected(event) != was)
        DoEventSelectionChanged(event);
}

void TSchedulerEventSelection::Select(const TSchedulerControlEventID& key) {
    ClearKeys();
    keys_.push_back(std::make_unique<TSchedulerControlEventID>(key));
    DoEventSelectionChanged(nullptr);
}

void TSchedulerEventSelection::Clear() {
    if (keys_.empty() && items_.empty())
        return;
    ClearKeys();
    DoEventSelectionChanged(nullptr);
}

bool TSchedulerEventSelection::IsSelected(TSchedulerControlEvent* event) {
    return KeyIndexOf(event) >= 0;
}

void TSchedulerEventSelection::Update() {
    // The loop below searches the keys for each copy, so the sort has to come first.
    SortKeys();
    items_.clear();
    if (eventList_) {
        for (int i = 0; i < eventList_->GetCount(); ++i) {
            // The cast requires that the list holds TSchedulerControlEvent objects.
            auto* event = static_cast<TSchedulerControlEvent*>(eventList_->GetEvent(i));
            if (KeyIndexOf(event) >= 0)
                items_.push_back(event);
        }
    }
    // Rebuilding from the copies found drops the keys without a match. The new keys arrive in list
    // order, hence the second sort.
    keys_.clear();
    for (TSchedulerControlEvent* event : items_)
        keys_.push_back(std::make_unique<TSchedulerControlEventID>(*event));
    SortKeys();
}

int TSchedulerEventSelection::IndexOf(const TSchedulerControlEvent* event) const {
    auto it = std::find(items_.begin(), items_.end(), event);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

int TSchedulerEventSelection::KeyIndexOf(const TSchedulerControlEvent* event) const {
    if (keys_.empty() || !event)
        return -1;
    const TSchedulerControlEventID key(*event);
    int low = 0;
    int high = GetKeyCount() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int result = CompareControlEventIDs(*keys_[middle], key);
        if (result < 0) {
            low = middle + 1;
        } else {
            if (result == 0)
                return middle;
            high = middle - 1;
        }
    }
    return -1;
}

void TSchedulerEventSelection::DoEventSelectionChanged(TSchedulerControlEvent* event) {
    if (OnEventSelectionChanged)
        OnEventSelectionChanged(event);
}

void TSchedulerEventSelection::ClearKeys() {
    keys_.clear();
    items_.clear();
}

void TSchedulerEventSelection::SortKeys() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) {
        return CompareControlEventIDs(*a, *b) < 0;
    });
}

} // namespace kelmo
