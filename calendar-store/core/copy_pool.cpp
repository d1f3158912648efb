#include "calendar-store/core/copy_pool.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define KELMO_HEAP_COPIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMO_HEAP_COPIES 1
#endif
#endif

namespace kelmo {

#ifdef KELMO_HEAP_COPIES

void* TCopyPool::Take() {
    return ::operator new(sizeof(Slot));
}

void TCopyPool::Give(void* memory) noexcept {
    ::operator delete(memory);
}

void TCopyPool::Restart() noexcept {
}

#else

void* TCopyPool::Take() {
    if (Slot* slot = given_) {
        given_ = slot->next;
        return slot;
    }
    const std::size_t block = taken_ / kBlockSlots;
    if (block == blocks_.size())
        blocks_.push_back(std::make_unique_for_overwrite<Slot[]>(kBlockSlots));
    return &blocks_[block][taken_++ % kBlockSlots];
}

void TCopyPool::Give(void* memory) noexcept {
    auto* slot = static_cast<Slot*>(memory);
    slot->next = given_;
    given_ = slot;
}

void TCopyPool::Restart() noexcept {
    const std::size_t reached = (taken_ + kBlockSlots - 1) / kBlockSlots;
    blocks_.resize(std::min(blocks_.size(), reached));
    taken_ = 0;
    given_ = nullptr;
}

#endif

} // namespace kelmo
