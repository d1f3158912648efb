/*
 * Compares two copies through a chain of tie-breaks, each reached only when the ones before it are
 * equal.
 */
#include "calendar-store/lists/event_order.h"

#include "calendar-store/core/event.h"

namespace kelmo {

namespace {
bool IsLong(const TSchedulerEvent& event) {
    return event.AllDayEvent() || event.Finish() - event.Start() >= 1;
}

template <class T> int Sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
} // namespace

int CompareSchedulerControlEvents(TSchedulerEvent* a, TSchedulerEvent* b) {
    const bool longA = IsLong(*a);
    if (longA != IsLong(*b))
        return longA ? -1 : 1;
    if (int result = Sign(a->Start(), b->Start()))
        return result;
    // The arguments are swapped to put the later finish first: 10.5 against 10.75 gives 1, so b
    // leads.
    if (int result = Sign(b->Finish(), a->Finish()))
        return result;
    return Sign(a->RecordIndex(), b->RecordIndex());
}

} // namespace kelmo
