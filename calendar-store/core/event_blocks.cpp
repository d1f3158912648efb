/*
 * Hands out slots the size of one event: those given back first, the latest of them foremost, then
 * the unused ones of the newest block, and only then from a new block.
 */
#include "calendar-store/core/event_blocks.h"

#include "calendar-store/core/checked_heap.h"

#include <algorithm>

namespace kelmo {

void* TEventBlocks::Take() {
    if constexpr (kCheckedHeap)
        return ::operator new(sizeof(Slot));
    if (Slot* slot = given_) {
        given_ = slot->next;
        return slot;
    }
    if (taken_ == lastSize_) {
        // Blocks hold 16, 32, 64 slots and so on, 1024 from the seventh; the capped shift cannot
        // overflow.
        lastSize_ = std::min(kFirstBlockSlots << std::min<std::size_t>(blocks_.size(), 16),
                             kLargestBlockSlots);
        blocks_.push_back(std::make_unique_for_overwrite<Slot[]>(lastSize_));
        taken_ = 0;
    }
    return &blocks_.back()[taken_++];
}

void TEventBlocks::Give(void* memory) noexcept {
    if constexpr (kCheckedHeap) {
        ::operator delete(memory);
        return;
    }
    auto* slot = static_cast<Slot*>(memory);
    slot->next = given_;
    given_ = slot;
}

} // namespace kelmo
