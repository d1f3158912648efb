#pragma once
// The header that opens every request and every answer of the file transfer
// between the programs: four little-endian 32-bit integers, a name length
// byte and the name with its terminating NUL, packed without gaps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo {

// Command values.
constexpr std::int32_t kSendMeTheFile = 1;
constexpr std::int32_t kTheFileFollows = 2;

// Bytes before the name, and the longest header (a name of 254 characters).
constexpr std::size_t kTransferHeaderFixedSize = 17;
constexpr std::size_t kTransferHeaderMaxSize = kTransferHeaderFixedSize + 255;

struct TransferHeader {
    std::int32_t Command = 0;
    std::int32_t Handle = -1; // always -1 when sent; ignored when received
    std::int32_t Size = 0;    // the file's length; 0 in a request
    std::int32_t Offset = 0;  // first byte carried; 0 in every header sent
    std::string Name;         // the bare file name, 8-bit

    // The bytes on the wire: 17 + NameLength. A name of 255 or more
    // characters goes as NameLength 0 without name bytes.
    std::string toBytes() const;

    bool operator==(const TransferHeader&) const = default;
};

// The length of the header that the bytes begin with, once its first 17
// bytes are there (17 + NameLength); 0 before.
std::size_t transferHeaderLength(std::string_view bytes);

// Reads the header that the bytes begin with. Answers the number of bytes it
// takes, or 0 when the bytes hold less than a whole header. The name ends at
// its first NUL; a header without name bytes names "testfile.".
std::size_t parseTransferHeader(std::string_view bytes, TransferHeader& header);

// Gathers a header that may come in pieces of any size.
class TransferHeaderReader {
public:
    // Takes from the bytes only what the header still lacks and answers how
    // many it took; the rest is what follows the header.
    std::size_t feed(std::string_view bytes);
    bool complete() const { return complete_; }
    // The bytes the header lacks as far as its bytes so far tell (17 until
    // they tell the name's length); 0 once complete.
    std::size_t missing() const;
    // Valid once complete.
    const TransferHeader& header() const { return header_; }

private:
    std::string bytes_;
    bool complete_ = false;
    TransferHeader header_;
};

} // namespace kelmo
