#include "calendar-store/core/text_arena.h"

#include "calendar-store/core/text_block.h"

#include <algorithm>
#include <cstring>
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

Variant TextArena::Text(std::string_view bytes, std::size_t moreBytes) {
    using TextBlock = Variant::TextBlock;
    const std::size_t need = TextBlock::CarvedBytes(bytes.size());
    if (bytes.size() > kLargestCarved)
        return Variant(bytes);
    if (bytesBeforeChunks_ < kFirstChunkBytes) {
        bytesBeforeChunks_ += need;
        return Variant(bytes);
    }
    if (!chunk_ || capacity_ - used_ < need) {
        const std::size_t capacity = std::max(need, std::min(nextChunkBytes_, need + moreBytes));
        nextChunkBytes_ = std::min(2 * nextChunkBytes_, kLargestChunkBytes);
        void* memory = ::operator new(sizeof(TextChunk) + capacity);
        if (chunk_)
            ReleaseTextChunk(chunk_);
        chunk_ = new (memory) TextChunk;
        used_ = 0;
        capacity_ = capacity;
    }
    char* at = reinterpret_cast<char*>(chunk_ + 1) + used_;
    used_ += need;
    auto* block = new (at) TextBlock;
    block->size = static_cast<std::uint32_t>(bytes.size()) | TextBlock::kCarved;
    block->chunk = chunk_;
    std::memcpy(block->Bytes(), bytes.data(), bytes.size());
    ++chunk_->live;
    Variant text;
    text.type_ = VarType::String;
    text.data_.shared = block;
    return text;
}

} // namespace kelmo
