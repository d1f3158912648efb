/*
 * Hands out slots from blocks that grow in size, taking slots that were given back first. Restart
 * begins again at the first block, so no slot taken earlier may still be in use. With kCheckedHeap
 * each slot is a heap allocation of its own.
 */
#include "calendar-store/core/copy_pool.h"

#include "calendar-store/core/checked_heap.h"

#include <algorithm>

namespace kelmo {

void* TCopyPool::Take() {
    if constexpr (kCheckedHeap)
        return ::operator new(sizeof(Slot));
    if (Slot* slot = given_) {
        given_ = slot->next;
        return slot;
    }
    if (block_ < blocks_.size() && taken_ == blocks_[block_].size) {
        ++block_;
        taken_ = 0;
    }
    if (block_ == blocks_.size()) {
        const std::size_t size = std::min(
            kFirstBlockSlots << std::min<std::size_t>(blocks_.size(), 16), kLargestBlockSlots);
        blocks_.push_back({std::make_unique_for_overwrite<Slot[]>(size), size});
    }
    return &blocks_[block_].room[taken_++];
}

void TCopyPool::Give(void* memory) noexcept {
    if constexpr (kCheckedHeap) {
        ::operator delete(memory);
        return;
    }
    auto* slot = static_cast<Slot*>(memory);
    slot->next = given_;
    given_ = slot;
}

void TCopyPool::Restart() noexcept {
    // Blocks that were not reached since the last restart are freed, so one large listing does not
    // hold its memory for good.
    const std::size_t reached = taken_ > 0 ? block_ + 1 : block_;
    blocks_.resize(std::min(blocks_.size(), reached));
    block_ = 0;
    taken_ = 0;
    given_ = nullptr;
}

} // namespace kelmo
