// The blocks behind a Variant's 8-bit text, shared by the variant and the
// text arena; nothing else looks inside them.
#pragma once

#include "calendar-store/core/variant.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kelmo {

// A chunk of a TextArena, followed by the blocks carved from it.
struct TextChunk {
    // The blocks alive in it, and one more while the arena carves from it.
    std::uint32_t live = 1;
    // The string objects that StringRef made for its blocks, by block: they
    // go with the chunk.
    std::unordered_map<const void*, std::string>* copies = nullptr;
};

// Lets go of one hold on the chunk; the last frees it.
void ReleaseTextChunk(TextChunk* chunk) noexcept;

// An 8-bit text: the count, the size, then the bytes in the same allocation
// (or in a chunk of an arena). A text too long for the size (2 GiB and more)
// is held by the string object instead.
struct Variant::TextBlock : Shared {
    static constexpr std::uint32_t kCarved = 1u << 31; // carved from an arena's chunk
    static constexpr std::uint32_t kHeld = kCarved - 1;
    std::uint32_t size = 0; // with kCarved
    union {
        // A block of its own: the text as a string object, made by the first
        // StringRef (or the text itself when it is held).
        std::string* copy = nullptr;
        // A carved block: its chunk.
        TextChunk* chunk;
    };

    bool Carved() const { return (size & kCarved) != 0; }
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
    const char* Bytes() const { return reinterpret_cast<const char*>(this + 1); }
    std::string_view View() const {
        const std::uint32_t count = size & ~kCarved;
        return count == kHeld ? std::string_view(*copy) : std::string_view(Bytes(), count);
    }
    // What a text of this size takes with its block in a chunk.
    static constexpr std::size_t CarvedBytes(std::size_t count) {
        return (sizeof(TextBlock) + count + alignof(TextBlock) - 1) & ~(alignof(TextBlock) - 1);
    }
};

} // namespace kelmo
