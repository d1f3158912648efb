/*
 * Keeps field values in counted blocks that copies share until one is written to. Make builds a
 * block with one holder, copying adds a holder, and Release destroys the values with the last one.
 */
#include "calendar-store/core/event_values.h"

#include <new>
#include <utility>

namespace kelmo {

TEventValues::TEventValues(int count) : block_(Make(count, nullptr)) {
}

TEventValues::Block* TEventValues::Make(int count, const Variant* from) {
    const auto n = static_cast<std::uint32_t>(count > 0 ? count : 0);
    auto* block = new (::operator new(sizeof(Block) + n * sizeof(Variant))) Block{1, n};
    Variant* values = block->Values();
    for (std::uint32_t i = 0; i < n; ++i)
        new (values + i) Variant(from ? from[i] : Variant::Null());
    return block;
}

// Retain comes first: when both sides share a block, releasing first could free it while it is
// still needed.
TEventValues& TEventValues::operator=(const TEventValues& other) noexcept {
    other.Retain();
    Release();
    block_ = other.block_;
    return *this;
}

TEventValues& TEventValues::operator=(TEventValues&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void TEventValues::Release() noexcept {
    if (!block_ || --block_->holders > 0) {
        block_ = nullptr;
        return;
    }
    Variant* values = block_->Values();
    for (std::uint32_t i = 0; i < block_->count; ++i)
        values[i].~Variant();
    block_->~Block();
    ::operator delete(block_);
    block_ = nullptr;
}

void TEventValues::Set(int index, Variant value) {
    if (block_->holders > 1) {
        Block* own = Make(Count(), block_->Values());
        // Others still hold the old block, so it loses a holder but is not destroyed.
        --block_->holders;
        block_ = own;
    }
    block_->Values()[index] = std::move(value);
}

} // namespace kelmo
