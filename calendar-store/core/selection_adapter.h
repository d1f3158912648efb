// What a copy asks when it is read or set as selected: the selection of the
// list that made it (or that list itself, which passes each call on).
#pragma once

namespace kelmo {

class TSchedulerControlEvent;

// Keyboard state of a selecting click.
enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

class ISchedulerSelectionAdapter {
public:
    virtual void Add(TSchedulerControlEvent* event, TShiftState shift) = 0;
    virtual void Clear() = 0;
    virtual bool IsSelected(TSchedulerControlEvent* event) = 0;
    virtual void Update() = 0;

protected:
    ~ISchedulerSelectionAdapter() = default;
};

} // namespace kelmo
