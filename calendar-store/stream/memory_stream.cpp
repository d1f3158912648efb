/*
 * Carries the stream's writes, which first turn borrowed bytes into an owned buffer, and its
 * copying read.
 */
#include "calendar-store/stream/memory_stream.h"

#include "calendar-store/stream/stream_error.h"

#include <cstring>

namespace kelmo {

std::string MemoryStream::TakeBytes() {
    // While the stream borrows, bytes_ does not hold its content; this copies it there first.
    Own();
    position_ = 0;
    return std::move(bytes_);
}

void MemoryStream::Own() {
    if (!borrowing_)
        return;
    bytes_.assign(borrowed_);
    borrowed_ = {};
    borrowing_ = false;
}

void MemoryStream::Write(const void* data, std::size_t count) {
    if (count == 0)
        return;
    Own();
    if (position_ == bytes_.size()) {
        bytes_.append(static_cast<const char*>(data), count);
        position_ += count;
        return;
    }
    // A position past the end leaves a gap that resize fills with zeros: size 4, position 6 and 2
    // bytes give size 8, with bytes 4 and 5 zero.
    const std::size_t end = position_ + count;
    if (end > bytes_.size())
        bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, data, count);
    position_ = end;
}

void MemoryStream::Read(void* data, std::size_t count) {
    std::memcpy(data, Take(count), count);
}

void MemoryStream::FailShortRead() {
    throw StreamError(errors::StreamReadError);
}

} // namespace kelmo
