// What a copy of an event takes from it: the event (its source), its values,
// one per field of its store, and the time bias the copy reads its times
// with. The copies that one list makes of one event (a series' pattern has
// one for each occurrence) share one block of these; a copy that changes any
// of them first takes a block of its own (copy on write), so that a change
// never reaches the others. The engine is used from one thread only: the
// count of holders is plain.
#pragma once

#include "calendar-store/core/event_link.h"
#include "calendar-store/core/variant.h"

#include <cstdint>

namespace kelmo {

class TCopyValues {
public:
    // Nothing at all.
    TCopyValues() noexcept = default;
    // count values, all Null; no source; no time bias.
    explicit TCopyValues(int count);
    // Shares the other's block.
    TCopyValues(const TCopyValues& other) noexcept : block_(other.block_) { Retain(); }
    TCopyValues(TCopyValues&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    TCopyValues& operator=(const TCopyValues& other) noexcept;
    TCopyValues& operator=(TCopyValues&& other) noexcept;
    ~TCopyValues() { Release(); }

    int Count() const noexcept { return block_ ? static_cast<int>(block_->count) : 0; }
    // index must be below Count.
    const Variant& operator[](int index) const noexcept { return block_->Values()[index]; }
    // Writes one value (index below Count).
    void Set(int index, Variant value);

    // The event the values were read from; none once it is freed.
    TSchedulerEvent* Source() const noexcept { return block_ ? block_->source.Get() : nullptr; }
    void SetSource(TSchedulerEvent* source);
    double TimeBias() const noexcept { return block_ ? block_->timeBias : 0.0; }
    void SetTimeBias(double value);

private:
    struct Block {
        std::uint32_t holders;
        std::uint32_t count;
        TSchedulerEventLink source;
        double timeBias = 0;
        // The values follow the block in the same allocation.
        Variant* Values() noexcept { return reinterpret_cast<Variant*>(this + 1); }
        const Variant* Values() const noexcept {
            return reinterpret_cast<const Variant*>(this + 1);
        }
    };
    static_assert(sizeof(Block) % alignof(Variant) == 0);
    // A block of count values, a copy of from when it is given, else Null.
    static Block* Make(int count, const Block* from);
    // The block becomes this holder's alone.
    void Own();
    void Retain() const noexcept {
        if (block_)
            ++block_->holders;
    }
    void Release() noexcept;

    Block* block_ = nullptr;
};

} // namespace kelmo
