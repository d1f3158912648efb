#include "calendar-store/stream/string_pool.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelmo {

std::size_t StringPool::SlotsFor(std::size_t streamBytes, std::size_t bytesPerSlot) {
    std::size_t slots = 64;
    while (slots < kMostSlots && 2 * slots * bytesPerSlot <= streamBytes)
        slots *= 2;
    return slots;
}

void StringPool::GrowOnMisses() {
    if (++misses_ < kMissesPerSlotToGrow * tags_.size() || tags_.size() >= mostSlots_)
        return;
    // The texts held are dropped with the table: the first of them to come
    // again takes its slot in the new one.
    misses_ = 0;
    const std::size_t size = 2 * tags_.size();
    tags_ = std::vector<Tags>(size);
    slots_ = std::vector<Slot>(size);
}

Variant StringPool::Miss(std::string_view bytes, std::size_t moreBytes, std::size_t index,
                         std::uint32_t tag) {
    // A text takes an empty slot at once, and another's when it comes a
    // second time: one that comes once only (a key, most captions) would
    // push out a text that repeats.
    Tags& tags = tags_[index];
    Variant text;
    if (tags.hash != 0 && tags.seen != tag) {
        tags.seen = tag;
        text = arena_.Text(bytes, moreBytes);
    } else {
        tags.hash = tag;
        Slot& slot = slots_[index];
        slot.size = static_cast<std::uint32_t>(bytes.size());
        std::memcpy(slot.bytes, bytes.data(), std::min(bytes.size(), kHeldInSlot));
        slot.text.Reset(arena_.Text(bytes, moreBytes));
        text = slot.text.Hand();
    }
    GrowOnMisses();
    return text;
}

} // namespace kelmo
