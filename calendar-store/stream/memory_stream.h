#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

// A growable byte buffer with a position: the stream every calendar is saved
// to and loaded from. Reads are exact (fewer bytes than asked is a read error);
// writes overwrite at the position and extend the buffer past its end.
class MemoryStream {
public:
    // Bytes that the stream reads where they are, without a copy: a calendar
    // file of tens of megabytes is loaded from the buffer that received it.
    // They must stay unchanged while the stream lives; a write first copies
    // them into the stream's own buffer.
    struct Borrowed {
        std::string_view bytes;
    };

    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    MemoryStream(const void* data, std::size_t size)
        : bytes_(static_cast<const char*>(data), size) {}
    explicit MemoryStream(Borrowed borrowed) : borrowed_(borrowed.bytes), borrowing_(true) {}

    std::string_view Bytes() const { return borrowing_ ? borrowed_ : std::string_view(bytes_); }
    std::string TakeBytes();
    const std::uint8_t* Data() const {
        return reinterpret_cast<const std::uint8_t*>(Bytes().data());
    }
    std::size_t Size() const { return Bytes().size(); }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return position_ < Size() ? Size() - position_ : 0; }

    // Positions past the end are allowed, as for a file; the gap is zero-filled
    // by the next write.
    void Seek(std::size_t position) { position_ = position; }

    void Write(const void* data, std::size_t count);
    void WriteByte(std::uint8_t byte) {
        if (!borrowing_ && position_ == bytes_.size()) {
            bytes_.push_back(static_cast<char>(byte));
            ++position_;
        } else {
            Write(&byte, 1);
        }
    }
    // Throws StreamError("Stream read error") when fewer than count bytes remain.
    void Read(void* data, std::size_t count);
    // The next count bytes without copying them; the position moves past them.
    const std::uint8_t* Take(std::size_t count) {
        if (count > Remaining())
            FailShortRead();
        const std::uint8_t* at = Data() + std::min(position_, Size());
        position_ += count;
        return at;
    }

private:
    [[noreturn]] static void FailShortRead();
    void Own();

    std::string bytes_;
    std::string_view borrowed_;
    bool borrowing_ = false;
    std::size_t position_ = 0;
};

} // namespace kelmo
