// The memory of a store's events, taken in blocks of many: a load makes an
// event for every record, and one allocation for many events costs less than
// one for each, to make and to free. The memory of an event that goes is
// taken by the next event made; the blocks go with the store. With a checked
// heap (core/checked_heap.h) every event comes from the heap instead.
#pragma once

#include "calendar-store/core/event.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kelmo {

class TEventBlocks {
public:
    TEventBlocks() = default;
    TEventBlocks(const TEventBlocks&) = delete;
    TEventBlocks& operator=(const TEventBlocks&) = delete;

    // Memory for one event.
    void* Take();
    // The memory of an event that is gone.
    void Give(void* memory) noexcept;

private:
    union Slot {
        Slot* next;
        alignas(TSchedulerEvent) unsigned char bytes[sizeof(TSchedulerEvent)];
    };
    // A store of a few events takes little; each block is twice the one
    // before, up to the largest, so that little of the last one stands empty.
    static constexpr std::size_t kFirstBlockSlots = 16;
    static constexpr std::size_t kLargestBlockSlots = 1024;

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    // The size of the last block, and how many of its slots are taken.
    std::size_t lastSize_ = 0;
    std::size_t taken_ = 0;
    // Slots given back, linked through themselves.
    Slot* given_ = nullptr;
};

} // namespace kelmo
