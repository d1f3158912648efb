#pragma once

#include "calendar-store/core/shared_text.h"
#include "calendar-store/core/text_arena.h"
#include "calendar-store/core/variant.h"
#include "calendar-store/stream/text_hash.h"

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
        : columns_(std::max<std::size_t>(columns, 1)), tags_(SlotsFor(streamBytes)),
          slots_(tags_.size()) {}

    // A text read from a stream with this many bytes left after it. The
    // lookup is inline, the rest not: most texts a load pools meet their twin.
    [[gnu::always_inline]] Variant Text(std::string_view bytes, std::size_t streamBytesLeft) {
        const std::size_t moreBytes = streamBytesLeft * kArenaBytesPerStreamByte;
        Column& column = columns_[column_];
        if (bytes.size() > kLongestPooled || !column.pooled)
            return arena_.Text(bytes, moreBytes);
        if (++column.lookups == kTrial)
            column.pooled = column.hits >= kTrial / 16;
        const std::uint64_t hash = text_hash::HashOfText(bytes);
        const std::size_t index = hash & (tags_.size() - 1);
        const std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32) | 1u;
        if (tags_[index].hash == tag) {
            Slot& slot = slots_[index];
            if (slot.size == bytes.size() &&
                (bytes.size() <= kHeldInSlot
                     ? text_hash::SameShortText(slot.bytes, bytes.data(), bytes.size())
                     : slot.text.Text().StringView() == bytes)) {
                ++column.hits;
                return slot.text.Hand();
            }
        }
        return Miss(bytes, moreBytes, index, tag);
    }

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

    // A slot's tags lie apart from its text, in a small table that stays in
    // the cache: a text met for the first time (a key, most captions) is
    // settled there without reaching into its slot, which is most likely out
    // of the cache. hash: the upper half of the hash of the text held, with
    // the lowest bit set (0: none held); seen: that of the last text that
    // missed here.
    struct Tags {
        std::uint32_t hash = 0;
        std::uint32_t seen = 0;
    };
    // The size, and a short text itself, sit beside the text so that a hit
    // does not reach into the block either.
    static constexpr std::size_t kHeldInSlot = 40; // a recurrence record
    struct Slot {
        SharedText text;
        std::uint32_t size = 0;
        char bytes[kHeldInSlot];
    };
    // One per so many bytes of the stream (a power of two, 64 at least), so
    // that the pool costs a small part of what it reads.
    static constexpr std::size_t kStreamBytesPerSlot = 4096;
    static constexpr std::size_t kMostSlots = 4096;
    static std::size_t SlotsFor(std::size_t streamBytes);
    // A text that met no twin in its slot (index), of this tag.
    Variant Miss(std::string_view bytes, std::size_t moreBytes, std::size_t index,
                 std::uint32_t tag);
    std::vector<Tags> tags_;
    std::vector<Slot> slots_;
    // The texts of a load are made here, pooled or not.
    TextArena arena_;
    // A text still to come takes at least 2 bytes of the stream (its tag and
    // length, in an array) and at most 8 times as many in the arena.
    static constexpr std::size_t kArenaBytesPerStreamByte = 8;
};

} // namespace kelmo
