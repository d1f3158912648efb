// The memory of the copies one list makes, kept from one listing to the next:
// a listing takes its copies' memory one slot after another from blocks of
// many, freeing a copy only marks its slot free, and the next listing takes
// the same memory again. Built with AddressSanitizer every copy comes from the
// heap instead, so that a copy used after it was freed is found.
#pragma once

#include "calendar-store/core/control_event.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kelmo {

class TCopyPool {
public:
    TCopyPool() = default;
    TCopyPool(const TCopyPool&) = delete;
    TCopyPool& operator=(const TCopyPool&) = delete;

    // Memory for one copy.
    void* Take();
    // The memory of a copy that is gone.
    void Give(void* memory) noexcept;
    // Once every copy is gone: the next listing starts again at the first
    // slot, and the blocks the last listing did not reach are given back.
    void Restart() noexcept;

private:
    union Slot {
        Slot* next;
        alignas(TSchedulerControlEvent) unsigned char bytes[sizeof(TSchedulerControlEvent)];
    };
    struct Block {
        std::unique_ptr<Slot[]> room;
        std::size_t size;
    };
    // A list of a few copies takes little; each block is twice the one
    // before, up to the largest, so that little of the last one stands empty.
    static constexpr std::size_t kFirstBlockSlots = 16;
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
