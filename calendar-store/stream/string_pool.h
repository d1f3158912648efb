#pragma once

#include "calendar-store/core/variant.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelmo {

// Lets equal texts read from one stream share one immutable text block:
// calendars repeat resource names, owners, locations, flags like "Yes" and
// many captions, and every distinct block costs an allocation and its heap.
// A small direct-mapped cache: a text that meets its twin in its slot reuses
// it, any other takes the slot over, so the pool never grows.
class StringPool {
public:
    // Texts longer than this are rarely repeated exactly and are not pooled.
    static constexpr std::size_t kLongestPooled = 64;

    Variant Text(std::string_view bytes);

    // The column the next texts belong to. Some columns' texts never repeat
    // (keys, recurrence records), and looking them up only costs: each column
    // is on trial for its first texts and then read without the pool when
    // they hardly ever met a twin.
    void SetColumn(std::size_t column) {
        if (column >= columns_.size())
            columns_.resize(column + 1);
        column_ = column;
    }

private:
    static constexpr std::uint32_t kTrial = 128;
    struct Column {
        std::uint32_t lookups = 0;
        std::uint32_t hits = 0;
        bool pooled = true;
    };
    std::vector<Column> columns_ = std::vector<Column>(1);
    std::size_t column_ = 0;

    // The hash sits beside the text so that a miss does not reach into the
    // block, which is most likely out of the cache.
    struct Slot {
        std::uint64_t hash = 0;
        Variant text;
    };
    static constexpr std::size_t kSlots = 4096;
    std::array<Slot, kSlots> slots_;
};

} // namespace kelmo
