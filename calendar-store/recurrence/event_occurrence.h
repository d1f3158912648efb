#pragma once

#include <memory>

namespace kelmo {

class TSchedulerEvent;

// What a pattern's GetOccurrence finds for one day: the stored exception or
// custom occurrence that replaces the occurrence, or a computed occurrence
// (type etOccurrence) owned here. A computed occurrence is a copy that belongs
// to no list of the store, so no update bracket ever posts it as a record;
// deleting it turns that day into an exception as for any listed occurrence.
struct TSchedulerOccurrence {
    TSchedulerEvent* Event = nullptr; // none when the pattern has no occurrence that day
    std::unique_ptr<TSchedulerEvent> Computed;

    explicit operator bool() const { return Event != nullptr; }
};

} // namespace kelmo
