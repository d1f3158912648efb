#pragma once

#include "calendar-store/core/shared_text.h"
#include "calendar-store/core/text_arena.h"
#include "calendar-store/core/variant.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

// Makes the texts read from one stream, and lets equal ones share one
// immutable text block: calendars repeat resource names, owners, locations,
// flags like "Yes" and many captions, and every distinct block costs heap.
// A small direct-mapped cache: a text that meets its twin in its slot reuses
// it, a text seen there before (or meeting an empty slot) takes the slot
// over, so the pool never grows.
class StringPool {
public:
    // Longer texts are rarely repeated exactly and are not pooled; notes made
    // from a template are.
    static constexpr std::size_t kLongestPooled = 255;

    // For texts of this many columns, read from a stream of this size.
    StringPool(std::size_t columns, std::size_t streamBytes)
        : columns_(std::max<std::size_t>(columns, 1)), slots_(SlotsFor(streamBytes)) {}

    // A text read from a stream with this many bytes left after it.
    Variant Text(std::string_view bytes, std::size_t streamBytesLeft);

    // The column the next texts belong to (below the count given). Some
    // columns' texts never repeat (keys, recurrence records), and looking
    // them up only costs: each column is on trial for its first texts and
    // then read without the pool when they hardly ever met a twin.
    void SetColumn(std::size_t column) { column_ = column; }

private:
    static constexpr std::uint32_t kTrial = 128;
    struct Column {
        std::uint32_t lookups = 0;
        std::uint32_t hits = 0;
        bool pooled = true;
    };
    std::vector<Column> columns_;
    std::size_t column_ = 0;

    // The hash, and a short text itself, sit beside the text so that
    // neither a miss nor a hit reaches into the block, which is most likely
    // out of the cache. seen: the hash of the last text that missed here.
    static constexpr std::size_t kHeldInSlot = 40; // a recurrence record
    struct Slot {
        std::uint64_t hash = 0;
        std::uint64_t seen = 0;
        SharedText text;
        std::uint32_t size = 0;
        char bytes[kHeldInSlot];
    };
    // One per so many bytes of the stream (a power of two, 64 at least), so
    // that the pool costs a small part of what it reads.
    static constexpr std::size_t kStreamBytesPerSlot = 4096;
    static constexpr std::size_t kMostSlots = 4096;
    static std::size_t SlotsFor(std::size_t streamBytes);
    std::vector<Slot> slots_;
    // The texts of a load are made here, pooled or not.
    TextArena arena_;
    // A text still to come takes at least 2 bytes of the stream (its tag and
    // length, in an array) and at most 8 times as many in the arena.
    static constexpr std::size_t kArenaBytesPerStreamByte = 8;
};

} // namespace kelmo
