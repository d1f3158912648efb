// The hash and the comparison of the texts a load pools (stream/string_pool.h):
// inline, since a load makes them for nearly every text it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kelmo::text_hash {

template <class T> std::uint64_t LoadWord(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline std::uint64_t MixWord(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
    return hash ^ (hash >> 32);
}

// A few words of the text and its size, whatever its length: the pool is on
// the load's hot path, and texts that differ differ nearly always near their
// ends (a number, a name, a reference) or in length. Two texts of one hash
// merely share a slot. Short texts are read as whole words too (overlapping),
// never byte by byte into a word, which would stall the read that follows.
inline std::uint64_t HashOfText(std::string_view bytes) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::uint64_t hash = size * 0x9E3779B97F4A7C15ull;
    std::uint64_t tail;
    if (size >= 8) {
        if (size > 8)
            hash = MixWord(hash, LoadWord<std::uint64_t>(data));
        if (size > 16) {
            hash = MixWord(hash, LoadWord<std::uint64_t>(data + 8));
            hash = MixWord(hash, LoadWord<std::uint64_t>(data + size - 16));
        }
        tail = LoadWord<std::uint64_t>(data + size - 8);
    } else if (size >= 4) {
        tail = LoadWord<std::uint32_t>(data) | LoadWord<std::uint32_t>(data + size - 4) << 32;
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

// Whether two texts of this size (at most a slot's) are equal: compared as
// whole words, the last one overlapping, rather than through a call.
inline bool SameShortText(const char* a, const char* b, std::size_t size) {
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            if (LoadWord<std::uint64_t>(a + at) != LoadWord<std::uint64_t>(b + at))
                return false;
        }
        return LoadWord<std::uint64_t>(a + size - 8) == LoadWord<std::uint64_t>(b + size - 8);
    }
    if (size >= 4)
        return ((LoadWord<std::uint32_t>(a) ^ LoadWord<std::uint32_t>(b)) |
                (LoadWord<std::uint32_t>(a + size - 4) ^ LoadWord<std::uint32_t>(b + size - 4))) == 0;
    for (std::size_t at = 0; at < size; ++at) {
        if (a[at] != b[at])
            return false;
    }
    return true;
}

} // namespace kelmo::text_hash
