// Memory for many objects of one type, taken from blocks of many: one
// allocation for many objects instead of one each, to make and to free.
// Freeing an object only gives its slot back, for the next object to take.
// Built with a checked heap (core/checked_heap.h) every object comes from the
// heap instead, so that an object used after it was freed is found.
#pragma once

#include "calendar-store/core/checked_heap.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace kelmo {

// The first block holds kFirstBlockSlots objects, each next one twice as
// many, up to the largest.
template <class T, std::size_t kFirstBlockSlots = 16> class TObjectPool {
public:
    TObjectPool() = default;
    TObjectPool(const TObjectPool&) = delete;
    TObjectPool& operator=(const TObjectPool&) = delete;

    // Memory for one object.
    void* Take() {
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

    // The memory of an object that is gone.
    void Give(void* memory) noexcept {
        if constexpr (kCheckedHeap) {
            ::operator delete(memory);
            return;
        }
        auto* slot = static_cast<Slot*>(memory);
        slot->next = given_;
        given_ = slot;
    }

    // Once every object is gone: the objects made next take the slots again
    // from the first, and the blocks not reached since the last restart are
    // given back.
    void Restart() noexcept {
        const std::size_t reached = taken_ > 0 ? block_ + 1 : block_;
        blocks_.resize(std::min(blocks_.size(), reached));
        block_ = 0;
        taken_ = 0;
        given_ = nullptr;
    }

private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    struct Block {
        std::unique_ptr<Slot[]> room;
        std::size_t size;
    };
    // A pool of a few objects takes little; each block is twice the one
    // before, up to the largest, so that little of the last one stands empty.
    static constexpr std::size_t kLargestBlockSlots = 256;

    std::vector<Block> blocks_;
    // The block slots are taken from in order since the last restart, and
    // how many of its slots are taken.
    std::size_t block_ = 0;
    std::size_t taken_ = 0;
    // Slots given back since, linked through themselves.
    Slot* given_ = nullptr;
};

} // namespace kelmo
