#include "calendar-store/stream/string_pool.h"

#include <cstring>
#include <string>

namespace kelmo {
namespace {

template <class T> std::uint64_t Load(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Eight bytes at a time: the pool is on the load's hot path. The last bytes
// are read as whole words too (overlapping those before them), never byte by
// byte into a word, which would stall the read that follows.
std::uint64_t HashOf(std::string_view bytes) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::uint64_t hash = size * 0x9E3779B97F4A7C15ull;
    std::uint64_t tail;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            hash = (hash ^ Load<std::uint64_t>(data + at)) * 0xFF51AFD7ED558CCDull;
            hash ^= hash >> 32;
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

Variant StringPool::Text(std::string_view bytes) {
    Column& column = columns_[column_];
    if (bytes.size() > kLongestPooled || !column.pooled)
        return Variant(bytes);
    const std::uint64_t hash = HashOf(bytes);
    Slot& slot = slots_[hash % kSlots];
    if (slot.hash == hash && slot.text.IsString() && slot.text.StringView() == bytes) {
        ++column.hits;
    } else {
        slot.hash = hash;
        slot.text = Variant(bytes);
    }
    if (++column.lookups == kTrial)
        column.pooled = column.hits >= kTrial / 16;
    return slot.text;
}

} // namespace kelmo
