/*
 * Pins down the bytes of a transfer header: four 32-bit little-endian numbers, a length byte and a
 * name whose length counts its closing NUL. Headers are first turned into bytes and compared, then
 * bytes are parsed back, both from one buffer and through a reader fed in pieces. Parsing reports
 * how many bytes the header took, and 0 means that more are needed, so a caller knows where the
 * file data begins.
 */
#include "shared-app/transfer/transfer_header.h"

#include <gtest/gtest.h>
#include <string>

namespace kelmo {
namespace {

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

TEST(TransferHeader, RequestAndAnswerHaveTheirExactBytes) {
    // The name has 11 characters, and with its NUL the length byte is 12, or 0c. In the answer
    // below, 7169 is 0x1c01 and goes out low byte first as 011c0000.
    const TransferHeader request{kSendMeTheFile, -1, 0, 0, "kelmoschLAN"};
    EXPECT_EQ(hex(request.toBytes()), "01000000"
                                      "ffffffff"
                                      "00000000"
                                      "00000000"
                                      "0c"
                                      "6b656c6d6f7363684c414e00");
    const TransferHeader answer{kTheFileFollows, -1, 7169, 0, "kelmoschLAN2"};
    EXPECT_EQ(hex(answer.toBytes()), "02000000"
                                     "ffffffff"
                                     "011c0000"
                                     "00000000"
                                     "0d"
                                     "6b656c6d6f7363684c414e3200");
}

TEST(TransferHeader, ANameOf255CharactersGoesWithoutName) {
    const std::string longest(254, 'a');
    const std::string bytes = TransferHeader{kTheFileFollows, -1, 1, 0, longest}.toBytes();
    ASSERT_EQ(bytes.size(), kTransferHeaderMaxSize);
    EXPECT_EQ(static_cast<unsigned char>(bytes[16]), 255);
    EXPECT_EQ(bytes.back(), '\0');

    // With its NUL this name would need 256, which one byte cannot hold, so the header goes out
    // with length 0 and no name bytes.
    const std::string tooLong = TransferHeader{1, -1, 0, 0, std::string(255, 'a')}.toBytes();
    ASSERT_EQ(tooLong.size(), kTransferHeaderFixedSize);
    EXPECT_EQ(tooLong[16], '\0');
}

std::string fixed(char nameLength) {
    // The explicit 16 keeps the zero bytes, since a plain C string would end at the first one. The
    // numbers read 2, -1, 16 and 4.
    return std::string("\x02\0\0\0\xff\xff\xff\xff\x10\0\0\0\x04\0\0\0", 16) + nameLength;
}

TEST(TransferHeader, ParsesWhatABeginningOfBytesHolds) {
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t taken;
        std::string name;
    };
    // A complete header takes 17 bytes plus the length byte, whatever the name holds: length 5
    // takes 22 even though the name ends at its NUL after "ab".
    const Case cases[] = {
        {"nothing", "", 0, ""},
        {"16 bytes", fixed(3).substr(0, 16), 0, ""},
        {"fixed part without its name", fixed(3), 0, ""},
        {"name one byte short", fixed(3) + std::string("ab"), 0, ""},
        {"name with its NUL", fixed(3) + std::string("ab\0", 3), 20, "ab"},
        {"more bytes follow", fixed(3) + std::string("ab\0xyz", 6), 20, "ab"},
        {"name without NUL", fixed(3) + "abc", 20, "abc"},
        {"name cut at its first NUL", fixed(5) + std::string("ab\0cd", 5), 22, "ab"},
        {"no name bytes", fixed(0), 17, "testfile."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferHeader header;
        EXPECT_EQ(parseTransferHeader(c.bytes, header), c.taken);
        if (c.taken != 0) {
            EXPECT_EQ(header, (TransferHeader{2, -1, 16, 4, c.name}));
        }
    }
}

TEST(TransferHeader, TheReaderGathersAHeaderFromPiecesOfAnySize) {
    const TransferHeader sent{kTheFileFollows, -1, 100000, 0, "kelmoschLAN"};
    const std::string wire = sent.toBytes() + "file data";
    for (std::size_t piece = 1; piece <= wire.size(); ++piece) {
        SCOPED_TRACE(piece);
        TransferHeaderReader reader;
        std::string rest;
        for (std::size_t at = 0; at < wire.size(); at += piece) {
            const std::string bytes = wire.substr(at, piece);
            // feed returns how many bytes of the piece belong to the header, and the remainder is
            // file data. The header is 29 bytes, so with pieces of 10 the third gives up 9 and
            // leaves "f".
            rest += bytes.substr(reader.feed(bytes));
        }
        ASSERT_TRUE(reader.complete());
        EXPECT_EQ(reader.header(), sent);
        EXPECT_EQ(rest, "file data");
    }
}

} // namespace
} // namespace kelmo
