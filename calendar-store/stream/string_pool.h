#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/variant.h"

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

private:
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
