// The values a copy of an event holds, one per field of its store. The
// copies made from the same values (the occurrences of one series in one
// listing) share one block of them; a copy that is written to first takes a
// block of its own (copy on write), so that a change never reaches the others.
// The engine is used from one thread only: the count of holders is plain.
#pragma once

#include "calendar-store/core/variant.h"

#include <cstdint>

namespace kelmo {

class TEventValues {
public:
    // No values.
    TEventValues() noexcept = default;
    // count values, all Null.
    explicit TEventValues(int count);
    // Shares the other's block.
    TEventValues(const TEventValues& other) noexcept : block_(other.block_) { Retain(); }
    TEventValues(TEventValues&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    TEventValues& operator=(const TEventValues& other) noexcept;
    TEventValues& operator=(TEventValues&& other) noexcept;
    ~TEventValues() { Release(); }

    int Count() const noexcept { return block_ ? static_cast<int>(block_->count) : 0; }
    // index must be below Count.
    const Variant& operator[](int index) const noexcept { return block_->Values()[index]; }
    // Writes one value (index below Count); a shared block is copied first.
    void Set(int index, Variant value);

private:
    struct Block {
        std::uint32_t holders;
        std::uint32_t count;
        // The values follow the block in the same allocation.
        Variant* Values() noexcept { return reinterpret_cast<Variant*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(Variant) == 0);
    // count values, copied from from when it is given, else Null.
    static Block* Make(int count, const Variant* from);
    void Retain() const noexcept {
        if (block_)
            ++block_->holders;
    }
    void Release() noexcept;

    Block* block_ = nullptr;
};

} // namespace kelmo
