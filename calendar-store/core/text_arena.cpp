/*
 * Makes the texts that do not fit the arena's current chunk, and frees a chunk once its last hold
 * goes; the arena gives up its own hold when it moves to a new chunk or is destroyed.
 */
#include "calendar-store/core/text_arena.h"

#include "calendar-store/core/text_block.h"

#include <algorithm>
#include <new>

namespace kelmo {

void ReleaseTextChunk(TextChunk* chunk) noexcept {
    if (--chunk->live != 0)
        return;
    delete chunk->copies;
    chunk->~TextChunk();
    ::operator delete(chunk);
}

TextArena::~TextArena() {
    if (chunk_)
        ReleaseTextChunk(chunk_);
}

Variant TextArena::TextInNewChunk(std::string_view bytes, std::size_t moreBytes) {
    const std::size_t need = Variant::TextBlock::CarvedBytes(bytes.size());
    if (bytes.size() > kLargestCarved)
        return Variant(bytes);
    if (bytesBeforeChunks_ < kFirstChunkBytes) {
        bytesBeforeChunks_ += need;
        return Variant(bytes);
    }
    // With need 40, moreBytes 100 and a next size of 1024 the chunk gets 140 bytes; need is the
    // floor.
    const std::size_t capacity = std::max(need, std::min(nextChunkBytes_, need + moreBytes));
    nextChunkBytes_ = std::min(2 * nextChunkBytes_, kLargestChunkBytes);
    // Allocated before the old chunk is let go, so a throw here leaves chunk_ valid.
    void* memory = ::operator new(sizeof(TextChunk) + capacity);
    if (chunk_)
        ReleaseTextChunk(chunk_);
    chunk_ = new (memory) TextChunk;
    used_ = 0;
    capacity_ = capacity;
    return Carve(bytes, need);
}

} // namespace kelmo
