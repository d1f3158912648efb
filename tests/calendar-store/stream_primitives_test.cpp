/*
 * Checks the stream's primitive values byte by byte, and the hand-written conversion between
 * doubles and ten-byte extended floats. A primitive test writes through a TWriter, compares the
 * raw bytes with literals, then rewinds the same stream and reads it with a TReader. The bytes
 * carry no type marks, so reads must come in the order and widths of the writes. Input that ends
 * too early must surface as StreamError. The conversion is checked against known bytes and, on
 * x86, against the processor's own 80-bit format.
 */
#include "calendar-store/stream/extended_float.h"
#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/stream_error.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kelmo {
namespace {

std::vector<std::uint8_t> BytesOf(const MemoryStream& stream) {
    return {stream.Data(), stream.Data() + stream.Size()};
}

TEST(StreamPrimitives, WritesLittleEndianWithoutPadding) {
    MemoryStream stream;
    TWriter writer(stream);
    writer.WriteBoolean(true);
    writer.WriteSmallInt(-2);
    writer.WriteInteger(0x01020304);
    writer.WriteLargeInt(-1);
    writer.WriteWord(0xABCD);
    // The integer is stored as it stands, in eight bytes: 12345678 is 0xBC614E, hence 4E 61 BC and
    // five zeros.
    writer.WriteCurrency(12345678); // 1234.5678
    EXPECT_EQ(BytesOf(stream),
              (std::vector<std::uint8_t>{1,    0xFE, 0xFF, 4,    3,    2,    1,    0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xCD, 0xAB, 0x4E,
                                         0x61, 0xBC, 0,    0,    0,    0,    0}));

    // Writer and reader share the stream's one position, which now stands at the end.
    stream.Seek(0);
    TReader reader(stream);
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadSmallInt(), -2);
    EXPECT_EQ(reader.ReadInteger(), 0x01020304);
    EXPECT_EQ(reader.ReadLargeInt(), -1);
    EXPECT_EQ(reader.ReadWord(), 0xABCD);
    EXPECT_EQ(reader.ReadCurrency(), 12345678);
    // The widths 1, 2, 4, 8, 2 and 8 add up to the 25 bytes written; a read of another width would
    // leave a rest or fail.
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(StreamPrimitives, BooleanReadsAnyNonZeroByteAsTrue) {
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end.
    MemoryStream stream(std::string("\x00\x01\x7F", 3));
    TReader reader(stream);
    EXPECT_FALSE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_TRUE(reader.ReadBoolean());
}

TEST(StreamPrimitives, StringsCarryTheirCountAndNoTerminator) {
    MemoryStream stream;
    TWriter writer(stream);
    writer.WriteString("Caf\xE9");
    writer.WriteString("");
    // The count is in 16-bit units, not bytes: 2 here, followed by four bytes, the low byte of
    // each unit first.
    writer.WriteWideString(u"A\u20AC");
    EXPECT_EQ(BytesOf(stream),
              (std::vector<std::uint8_t>{4, 0, 0, 0, 'C', 'a', 'f', 0xE9, 0,    0,
                                         0, 0, 2, 0, 0,   0,   'A', 0,    0xAC, 0x20}));
    stream.Seek(0);
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), "Caf\xE9");
    EXPECT_EQ(reader.ReadString(), "");
    EXPECT_EQ(reader.ReadWideString(), u"A\u20AC");
}

TEST(StreamPrimitives, ShortOrLyingInputIsAReadError) {
    // The literals are split after the count because a hex escape takes in every hex digit that
    // follows, so "\x00abcd" would be a single escape.
    const std::vector<std::string> cases = {
        std::string("\x01\x02\x03", 3), // Integer cut short
        std::string("\x05\x00\x00\x00"
                    "abcd",
                    8), // one byte missing
        std::string("\xFF\xFF\xFF\x7F"
                    "abc",
                    7),                     // huge count, few bytes
        std::string("\xFF\xFF\xFF\xFF", 4), // negative count
    };
    for (const auto& bytes : cases) {
        MemoryStream stream(bytes);
        TReader reader(stream);
        try {
            reader.ReadString();
            ADD_FAILURE() << "no error for " << bytes.size() << " bytes";
        } catch (const StreamError& error) {
            EXPECT_STREQ(error.what(), "Stream read error");
        }
    }
    // Two wide characters need four bytes and only three follow, so a check of the count against
    // the bytes left must allow for two bytes per unit.
    MemoryStream wide(std::string("\x02\x00\x00\x00"
                                  "abc",
                                  7));
    EXPECT_THROW(TReader(wide).ReadWideString(), StreamError);
}

// Only the borrowed bytes are read, though more follow them in memory.
TEST(StreamPrimitives, BorrowedBytesAreReadInPlaceAndNeverWritten) {
    const std::string bytes("\x03\x00\x00\x00"
                            "abc"
                            "tail",
                            11);
    // Nine of the eleven bytes are lent: the count, "abc" and "ta". After the string two remain,
    // so ReadInteger must fail, although the four bytes of "tail" lie in memory and would satisfy
    // an unchecked read.
    MemoryStream stream(MemoryStream::Borrowed{std::string_view(bytes).substr(0, 9)});
    EXPECT_EQ(stream.Data(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    TReader reader(stream);
    EXPECT_EQ(reader.ReadString(), "abc");
    EXPECT_EQ(stream.Remaining(), 2u);
    EXPECT_THROW(reader.ReadInteger(), StreamError);

    // A write goes to a copy of the stream's own, at the position.
    stream.Seek(7);
    TWriter(stream).WriteBoolean(true);
    // The Boolean and this byte replace the borrowed "ta"; the next one lies past the old end and
    // grows the stream from 9 bytes to 10.
    stream.WriteByte('!');
    stream.WriteByte('?');
    EXPECT_EQ(std::string(stream.Bytes()), std::string("\x03\x00\x00\x00"
                                                       "abc\x01!?",
                                                       10));
    EXPECT_EQ(bytes.substr(7), "tail");

    MemoryStream taken(MemoryStream::Borrowed{bytes});
    EXPECT_EQ(taken.TakeBytes(), bytes) << "taking the bytes copies them";
    EXPECT_EQ(taken.Size(), 0u);
}

std::vector<std::uint8_t> ExtendedOf(double value) {
    const ExtendedBytes bytes = DoubleToExtended(value);
    return {bytes.begin(), bytes.end()};
}

// Bytes 0 to 7 hold the significand, low byte first, with its integer bit written out as the top
// bit. Bytes 8 and 9 hold the exponent plus 16383, with the sign in the highest bit. So -2.5,
// which is -1.25 * 2^1, has the significand A0 00... and the top word 0x4000 | 0x8000 = 0xC000.
// For 2^-1074 the exponent is 16383 - 1074 = 15309 = 0x3BCD.
TEST(ExtendedFloat, KnownValuesHaveTheirX87Bytes) {
    EXPECT_EQ(ExtendedOf(1.0), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
    EXPECT_EQ(ExtendedOf(-2.5), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}));
    EXPECT_EQ(ExtendedOf(0.0), (std::vector<std::uint8_t>(10, 0)));
    EXPECT_EQ(ExtendedOf(-0.0), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}));
    EXPECT_EQ(ExtendedOf(std::numeric_limits<double>::infinity()),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}));
    // The smallest subnormal double, 2^-1074, is a normal extended number.
    EXPECT_EQ(ExtendedOf(std::numeric_limits<double>::denorm_min()),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}));
}

// On x86-64 the compiler's long double is the same 80-bit format: use it only
// as an independent oracle for the hand-written conversion.
#if defined(__x86_64__) || defined(__i386__)
ExtendedBytes OracleBytes(long double value) {
    ExtendedBytes bytes{};
    // A long double takes up more than ten bytes in memory; the rest is padding without a defined
    // value and must stay out of the comparison.
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

TEST(ExtendedFloat, MatchesTheX87FormInBothDirections) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(20240510);
    std::vector<double> values = {std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  45422.75,
                                  -1e-310,
                                  1.0 / 3.0};
    for (int i = 0; i < 200000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    for (double value : values) {
        if (std::isnan(value))
            continue;
        ASSERT_EQ(DoubleToExtended(value), OracleBytes(value)) << value;
        // Comparing bits rather than values tells -0.0 from 0.0, which == would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(DoubleToExtended(value))),
                  std::bit_cast<std::uint64_t>(value));
    }
    // Arbitrary extended values round to nearest-even doubles exactly as the
    // hardware does, through the subnormal range and the overflow edge.
    for (int i = 0; i < 200000; ++i) {
        ExtendedBytes bytes;
        // With the integer bit set, every pattern is a normal extended number; without it the
        // processor would treat the operand as invalid.
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        // The true exponents run from -1100 to 1099, past both ends of what a double can hold
        // (-1074 to 1023), so underflow to zero and overflow to infinity are covered too.
        const int exponent = 16383 - 1100 + static_cast<int>(random() % 2200);
        for (int b = 0; b < 8; ++b)
            bytes[b] = static_cast<std::uint8_t>(significand >> (8 * b));
        const unsigned top = static_cast<unsigned>(exponent) | ((random() & 1) ? 0x8000u : 0u);
        bytes[8] = static_cast<std::uint8_t>(top);
        bytes[9] = static_cast<std::uint8_t>(top >> 8);
        long double oracle;
        std::memcpy(&oracle, bytes.data(), 10);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ExtendedToDouble(bytes)),
                  std::bit_cast<std::uint64_t>(static_cast<double>(oracle)))
            << exponent;
    }
}
#endif

// A double keeps the top 53 of the 64 significand bits, so the low 11 decide the rounding. 0x400
// in them is exactly half a step, and 0x401 is just above it.
TEST(ExtendedFloat, TiesRoundToEven) {
    // 1 + 2^-53 lies halfway between 1 and the next double: it rounds to 1.
    ExtendedBytes half = DoubleToExtended(1.0);
    half[1] = 0x04; // significand bit 10 = 2^-53 relative to the integer bit
    EXPECT_EQ(ExtendedToDouble(half), 1.0);
    half[0] = 0x01; // a hair above the tie rounds up
    EXPECT_EQ(ExtendedToDouble(half), std::nextafter(1.0, 2.0));
}

TEST(ExtendedFloat, NaNStaysNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(nan))));
    ExtendedBytes bytes = DoubleToExtended(std::numeric_limits<double>::infinity());
    // Infinity and NaN share the top exponent and differ only in the fraction. This bit is among
    // the 11 that a double has no room for, so merely cutting them off would turn the NaN into
    // infinity.
    bytes[0] = 1; // a signalling payload in the extended form
    EXPECT_TRUE(std::isnan(ExtendedToDouble(bytes)));
}

TEST(StreamPrimitives, FloatIsTenBytesOnTheWire) {
    MemoryStream stream;
    TWriter(stream).WriteFloat(45422.375);
    EXPECT_EQ(stream.Size(), 10u);
    stream.Seek(0);
    EXPECT_EQ(TReader(stream).ReadFloat(), 45422.375);
    // One byte short of the ten that a float takes.
    MemoryStream shortStream(std::string(9, '\0'));
    EXPECT_THROW(TReader(shortStream).ReadFloat(), StreamError);
}

} // namespace
} // namespace kelmo
