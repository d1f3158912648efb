#include "calendar-store/stream/string_pool.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelmo {

std::size_t StringPool::SlotsFor(std::size_t streamBytes) {
    std::size_t slots = 64;
    while (slots < kMostSlots && 2 * slots * kStreamBytesPerSlot <= streamBytes)
        slots *= 2;
    return slots;
}

Variant StringPool::Miss(std::string_view bytes, std::size_t moreBytes, std::size_t index,
                         std::uint32_t tag) {
    // A text takes an empty slot at once, and another's when it comes a
    // second time: one that comes once only (a key, most captions) would
    // push out a text that repeats.
    Tags& tags = tags_[index];
    if (tags.hash != 0 && tags.seen != tag) {
        tags.seen = tag;
        return arena_.Text(bytes, moreBytes);
    }
    tags.hash = tag;
    Slot& slot = slots_[index];
    slot.size = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(slot.bytes, bytes.data(), std::min(bytes.size(), kHeldInSlot));
    slot.text.Reset(arena_.Text(bytes, moreBytes));
    return slot.text.Hand();
}

} // namespace kelmo
