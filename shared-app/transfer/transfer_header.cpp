/*
 * Turns a transfer header into its wire bytes and back, and gathers one from a stream that may
 * split it anywhere. The reader goes by missing(), first to the end of the fixed bytes and then to
 * the end of the name they announce, so nothing behind the header is swallowed. A parse after each
 * piece settles whether the header is whole.
 */
#include "shared-app/transfer/transfer_header.h"

#include <algorithm>

namespace kelmo {
namespace {

// Shifting the unsigned bits keeps the byte order the same on every machine: 0x01020304 goes out
// as 04 03 02 01, and -1 as four FF bytes.
void appendInt32(std::string& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
    }
}

// Needs four bytes from at on, which the caller checks. The unsigned char cast stops a byte of
// 0x80 or more from spreading its sign over the higher bits.
std::int32_t readInt32(std::string_view bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) {
        bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return static_cast<std::int32_t>(bits);
}

constexpr std::size_t kNameLengthAt = 16;

} // namespace

std::string TransferHeader::toBytes() const {
    std::string bytes;
    bytes.reserve(kTransferHeaderFixedSize + Name.size() + 1);
    appendInt32(bytes, Command);
    appendInt32(bytes, Handle);
    appendInt32(bytes, Size);
    appendInt32(bytes, Offset);
    // The length byte counts the NUL too: 254 characters give 255, the most it holds, while 255
    // would wrap to 0 with name bytes still following.
    if (Name.size() >= 255) {
        bytes.push_back('\0');
        return bytes;
    }
    bytes.push_back(static_cast<char>(Name.size() + 1));
    bytes += Name;
    bytes.push_back('\0');
    return bytes;
}

std::size_t transferHeaderLength(std::string_view bytes) {
    if (bytes.size() < kTransferHeaderFixedSize) {
        return 0;
    }
    return kTransferHeaderFixedSize + static_cast<unsigned char>(bytes[kNameLengthAt]);
}

std::size_t parseTransferHeader(std::string_view bytes, TransferHeader& header) {
    const std::size_t length = transferHeaderLength(bytes);
    if (length == 0 || bytes.size() < length) {
        return 0;
    }
    header.Command = readInt32(bytes, 0);
    header.Handle = readInt32(bytes, 4);
    header.Size = readInt32(bytes, 8);
    header.Offset = readInt32(bytes, 12);
    const std::string_view name =
        bytes.substr(kTransferHeaderFixedSize, length - kTransferHeaderFixedSize);
    if (name.empty()) {
        // What the file is called when the peer names none; no role takes it.
        header.Name = "testfile.";
    } else {
        header.Name.assign(name.substr(0, name.find('\0')));
    }
    return length;
}

std::size_t TransferHeaderReader::missing() const {
    if (complete_) {
        return 0;
    }
    const std::size_t length = transferHeaderLength(bytes_);
    // With 10 bytes gathered 7 are missing; at 17 bytes, a length byte of 12 makes it 12 more.
    return (length == 0 ? kTransferHeaderFixedSize : length) - bytes_.size();
}

std::size_t TransferHeaderReader::feed(std::string_view bytes) {
    std::size_t taken = 0;
    // Two passes at most, one up to the length byte and one for the name; a length of 0 completes
    // in the first.
    while (!complete_ && taken < bytes.size()) {
        const std::size_t piece = std::min(missing(), bytes.size() - taken);
        bytes_.append(bytes.substr(taken, piece));
        taken += piece;
        complete_ = parseTransferHeader(bytes_, header_) != 0;
    }
    return taken;
}

} // namespace kelmo
