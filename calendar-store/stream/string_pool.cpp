#include "stream/string_pool.h"

#include <cstring>
#include <string>

namespace kelmo {
namespace {

// Eight bytes at a time: the pool is on the load's hot path.
std::uint64_t HashOf(std::string_view bytes) {
    std::uint64_t hash = bytes.size() * 0x9E3779B97F4A7C15ull;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes.data() + at, bytes.size() - at);
    hash = (hash ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

} // namespace

Variant StringPool::Text(std::string_view bytes) {
    if (bytes.size() > kLongestPooled)
        return Variant(bytes);
    const std::uint64_t hash = HashOf(bytes);
    Slot& slot = slots_[hash % kSlots];
    if (slot.hash != hash || !slot.text.IsString() || slot.text.StringView() != bytes) {
        slot.hash = hash;
        slot.text = Variant(bytes);
    }
    return slot.text;
}

} // namespace kelmo
