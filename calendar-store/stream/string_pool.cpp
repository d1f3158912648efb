#include "calendar-store/stream/string_pool.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelmo {
namespace {

template <class T> std::uint64_t Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 32);
}

// A few words of the text and its size, whatever its length: the pool is on
// the load's hot path, and texts that differ differ nearly always near their
// ends (a number, a name, a reference) or in length. Two texts of one hash
// merely share a slot. Short texts are read as whole words too (overlapping),
// never byte by byte into a word, which would stall the read that follows.
std::uint64_t HashOf(std::string_view bytes) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::uint64_t hash = size * 0x9E3779B97F4A7C15ull;
    std::uint64_t tail;
    if (size >= 8) {
        if (size > 8)
            hash = Mix(hash, Load<std::uint64_t>(data));
        if (size > 16) {
            hash = Mix(hash, Load<std::uint64_t>(data + 8));
            hash = Mix(hash, Load<std::uint64_t>(data + size - 16));
        }
        tail = Load<std::uint64_t>(data + size - 8);
    } else if (size >= 4) {
        tail = Load<std::uint32_t>(data) | Load<std::uint32_t>(data + size - 4) << 32;
    } else if (size > 0) {
        tail = static_cast<unsigned char>(data[0]) |
               static_cast<std::uint64_t>(static_cast<unsigned char>(data[size / 2])) << 8 |
               static_cast<std::uint64_t>(static_cast<unsigned char>(data[size - 1])) << 16;
    } else {
        tail = 0;
    }
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

} // namespace

std::size_t StringPool::SlotsFor(std::size_t streamBytes) {
    std::size_t slots = 64;
    while (slots < kMostSlots && 2 * slots * kStreamBytesPerSlot <= streamBytes)
        slots *= 2;
    return slots;
}

Variant StringPool::Text(std::string_view bytes, std::size_t streamBytesLeft) {
    const std::size_t moreBytes = streamBytesLeft * kArenaBytesPerStreamByte;
    Column& column = columns_[column_];
    if (bytes.size() > kLongestPooled || !column.pooled)
        return arena_.Text(bytes, moreBytes);
    if (++column.lookups == kTrial)
        column.pooled = column.hits >= kTrial / 16;
    const std::uint64_t hash = HashOf(bytes);
    Slot& slot = slots_[hash & (slots_.size() - 1)];
    if (slot.hash == hash && slot.size == bytes.size() && slot.text.Text().IsString() &&
        (bytes.size() <= kHeldInSlot ? std::memcmp(slot.bytes, bytes.data(), bytes.size()) == 0
                                     : slot.text.Text().StringView() == bytes)) {
        ++column.hits;
        return slot.text.Hand();
    }
    // A text takes an empty slot at once, and another's when it comes a
    // second time: one that comes once only (a key, most captions) would
    // push out a text that repeats.
    if (slot.text.Text().IsString() && slot.seen != hash) {
        slot.seen = hash;
        return arena_.Text(bytes, moreBytes);
    }
    slot.hash = hash;
    slot.size = static_cast<std::uint32_t>(bytes.size());
    std::memcpy(slot.bytes, bytes.data(), std::min(bytes.size(), kHeldInSlot));
    slot.text.Reset(arena_.Text(bytes, moreBytes));
    return slot.text.Hand();
}

} // namespace kelmo
