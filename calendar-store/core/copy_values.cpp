/*
 * Keeps a block of values that several holders share by a plain count. Copying adds a holder,
 * Release frees the block with the last one, and the setters call Own first, so that a write goes
 * to a block held by this object alone.
 */
#include "calendar-store/core/copy_values.h"

#include <new>
#include <utility>

namespace kelmo {

TCopyValues::TCopyValues(int count) : block_(Make(count, nullptr)) {
}

TCopyValues::Block* TCopyValues::Make(int count, const Block* from) {
    const auto n = static_cast<std::uint32_t>(count > 0 ? count : 0);
    auto* block = new (::operator new(sizeof(Block) + n * sizeof(Variant))) Block{1, n, {}};
    Variant* values = block->Values();
    for (std::uint32_t i = 0; i < n; ++i)
        new (values + i) Variant(from ? from->Values()[i] : Variant::Null());
    if (from) {
        block->source = from->source;
        block->timeBias = from->timeBias;
    }
    return block;
}

TCopyValues& TCopyValues::operator=(const TCopyValues& other) noexcept {
    // Retaining first keeps the block alive when an object is assigned to itself or to another
    // holder of the same block.
    other.Retain();
    Release();
    block_ = other.block_;
    return *this;
}

TCopyValues& TCopyValues::operator=(TCopyValues&& other) noexcept {
    if (this != &other) {
        Release();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

void TCopyValues::Release() noexcept {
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

void TCopyValues::Own() {
    if (!block_) {
        block_ = Make(0, nullptr);
    } else if (block_->holders > 1) {
        Block* own = Make(Count(), block_);
        // Other holders remain, so this count cannot reach zero here.
        --block_->holders;
        block_ = own;
    }
}

void TCopyValues::Set(int index, Variant value) {
    // The value was passed as a copy, so it stays valid even if it was read from the block that
    // Own leaves.
    Own();
    block_->Values()[index] = std::move(value);
}

void TCopyValues::SetSource(TSchedulerEvent* source) {
    if (Source() == source && block_)
        return;
    Own();
    block_->source = TSchedulerEventLink(source);
}

void TCopyValues::SetTimeBias(double value) {
    if (TimeBias() == value && block_)
        return;
    Own();
    block_->timeBias = value;
}

} // namespace kelmo
