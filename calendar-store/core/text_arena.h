// Carves the 8-bit texts of one load out of larger chunks: one allocation for
// many texts instead of one each, and one release for all of them once the
// last of them goes. A calendar of 100 000 events holds a few hundred
// thousand texts that come and go together.
#pragma once

#include "calendar-store/core/text_block.h"
#include "calendar-store/core/variant.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace kelmo {

class TextArena {
public:
    // Texts larger than this get a block of their own.
    static constexpr std::size_t kLargestCarved = 1024;
    // Chunks double from the first size to the largest, and the first is
    // made only once the texts made until then would have filled it (each
    // with a block of its own), so that an input with few texts leaves
    // little room unused.
    static constexpr std::size_t kFirstChunkBytes = 1024;
    static constexpr std::size_t kLargestChunkBytes = 64 * 1024;

    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // The text as a variant. A new chunk has room for at most moreBytes
    // besides the text, so that a short input costs no full chunk: the
    // caller knows what the texts still to come can take.
    // Inline where the chunk has room: a load makes a text for nearly every
    // value it reads.
    Variant Text(std::string_view bytes, std::size_t moreBytes) {
        const std::size_t need = Variant::TextBlock::CarvedBytes(bytes.size());
        if (need <= capacity_ - used_ && bytes.size() <= kLargestCarved)
            return Carve(bytes, need);
        return TextInNewChunk(bytes, moreBytes);
    }

private:
    Variant TextInNewChunk(std::string_view bytes, std::size_t moreBytes);
    Variant Carve(std::string_view bytes, std::size_t need) {
        using TextBlock = Variant::TextBlock;
        auto* block = new (reinterpret_cast<char*>(chunk_ + 1) + used_) TextBlock;
        used_ += need;
        block->size = static_cast<std::uint32_t>(bytes.size()) | TextBlock::kCarved;
        block->chunk = chunk_;
        std::memcpy(block->Bytes(), bytes.data(), bytes.size());
        ++chunk_->live;
        Variant text;
        text.type_ = VarType::String;
        text.data_.shared = block;
        return text;
    }

    TextChunk* chunk_ = nullptr;
    std::size_t used_ = 0;
    std::size_t capacity_ = 0;
    std::size_t nextChunkBytes_ = kFirstChunkBytes;
    // What the texts made before the first chunk took.
    std::size_t bytesBeforeChunks_ = 0;
};

} // namespace kelmo
