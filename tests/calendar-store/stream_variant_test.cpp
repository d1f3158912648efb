/*
 * Checks the tagged encoding of single variant values in both directions. Written and Read each
 * run one value through a memory stream, and the tests compare the result with bytes spelled out
 * by hand. A value is a tag byte followed by its payload, and an array holds a count and then
 * complete values, so reading and writing recurse. The remaining tests cover the limits of that
 * recursion and input that is cut short or makes false claims about its size.
 */
#include "calendar-store/core/variant.h"
#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/stream_fixtures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using fixtures::Bytes;

std::string Written(const Variant& value) {
    MemoryStream stream;
    TWriter(stream).WriteVariant(value);
    return stream.TakeBytes();
}

Variant Read(const std::string& bytes) {
    MemoryStream stream(bytes);
    Variant value = TReader(stream).ReadVariant();
    // Leftover bytes would mean that the reader took a shorter payload than the writer made, even
    // if the value looks right.
    EXPECT_EQ(stream.Remaining(), 0u) << "the whole value is read";
    return value;
}

struct TagCase {
    const char* name;
    Variant value;
    std::string bytes;
    // The kind after reading, which can differ from the kind written: Variant(5) comes back as
    // Int8, and an unsigned 4000000000 as Int64.
    VarType readKind;
};

TEST(StreamVariant, EachKindHasItsTagAndPayload) {
    // These lengths lie on either side of a limit. Up to 255 bytes a string has tag 6 and a
    // one-byte length, and from 256 on it has tag 12 and a four-byte length.
    const std::string s255(255, 'x'), s256(256, 'y');
    // Integers take the narrowest signed width that holds the value, whatever type they had
    // before, with the low byte first. 300 is 0x012C and becomes 2C 01 under tag 3, while -128
    // still fits one byte and -129 needs two. An unsigned 65535 is too large for two signed bytes
    // and takes four. A double is written as a ten-byte extended number: 1.0 has the exponent
    // 0x3FFF and only the top bit of its mantissa set.
    const std::vector<TagCase> cases = {
        {"Null", Variant::Null(), Bytes().Byte(0).Str(), VarType::Null},
        {"Empty", Variant(), Bytes().Byte(13).Str(), VarType::Empty},
        {"300", Variant(300), Bytes().Byte(3).Raw({0x2C, 0x01}).Str(), VarType::Int16},
        {"-129", Variant(-129), Bytes().Byte(3).Raw({0x7F, 0xFF}).Str(), VarType::Int16},
        {"-128", Variant::Int64(-128), Bytes().Byte(2).Byte(0x80).Str(), VarType::Int8},
        {"5 as Integer", Variant(5), Bytes().Byte(2).Byte(5).Str(), VarType::Int8},
        {"32768", Variant(32768), Bytes().Byte(4).Integer(32768).Str(), VarType::Int32},
        {"2147483648", Variant::Int64(2147483648LL),
         Bytes().Byte(19).Little(2147483648ULL, 8).Str(), VarType::Int64},
        {"unsigned 4000000000", Variant::UInt32(4000000000u),
         Bytes().Byte(19).Little(4000000000ULL, 8).Str(), VarType::Int64},
        {"Word 65535", Variant::UInt16(65535), Bytes().Byte(4).Integer(65535).Str(),
         VarType::Int32},
        {"true", Variant(true), Bytes().Byte(9).Str(), VarType::Boolean},
        {"false", Variant(false), Bytes().Byte(8).Str(), VarType::Boolean},
        {"double", Variant(1.0), Bytes().Byte(5).Raw({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}).Str(),
         VarType::Double},
        {"single", Variant(1.5f), Bytes().Byte(15).Raw({0, 0, 0xC0, 0x3F}).Str(), VarType::Single},
        {"currency", Variant::Currency(25000), Bytes().Byte(16).Little(25000, 8).Str(),
         VarType::Currency},
        {"date", Variant::Date(45422.5), Bytes().Byte(17).Double(45422.5).Str(), VarType::Date},
        {"wide", Variant(std::u16string(u"\u00E9t\u00E9")),
         Bytes().Byte(18).Integer(3).Raw({0xE9, 0, 't', 0, 0xE9, 0}).Str(), VarType::WideString},
        {"empty string", Variant(""), Bytes().Byte(6).Byte(0).Str(), VarType::String},
        {"255 bytes", Variant(s255), Bytes().Byte(6).Byte(255).Text(s255).Str(), VarType::String},
        {"256 bytes", Variant(s256), Bytes().Byte(12).String(s256).Str(), VarType::String},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Written(c.value), c.bytes);
        const Variant back = Read(c.bytes);
        EXPECT_EQ(back.Type(), c.readKind);
        // The second condition lets the Null case pass whatever VarEquals says about two nulls.
        EXPECT_TRUE(VarEquals(back, c.value) || (c.value.IsNull() && back.IsNull()));
    }
}

TEST(StreamVariant, TwoElementArrayReadsBackAsZeroBasedInt8Array) {
    // Tag 1 opens the array, and 2, 2 is its count, written like a one-byte integer value. The
    // elements 1 and 2 follow, each with its own tag 2.
    const std::string bytes = Bytes().Raw({1, 2, 2, 2, 1, 2, 2}).Str();
    EXPECT_EQ(Written(Variant::Array({Variant(1), Variant(2)})), bytes);
    const Variant back = Read(bytes);
    ASSERT_TRUE(back.IsArray());
    ASSERT_EQ(back.ArrayRef().size(), 2u);
    EXPECT_EQ(back.ArrayRef()[0].Type(), VarType::Int8);
    EXPECT_EQ(back.ArrayRef()[0].RawInteger(), 1);
    EXPECT_EQ(back.ArrayRef()[1].RawInteger(), 2);
}

TEST(StreamVariant, ArrayCountMayComeInAnyIntegerWidth) {
    // A count tagged other than 2, 3 or 4 takes eight bytes.
    const std::string wide = Bytes().Raw({1, 19}).Little(1, 8).Raw({6, 1, 'A'}).Str();
    EXPECT_EQ(Read(wide).ArrayRef().at(0).StringRef(), "A");
    // Tag 13 stands for Empty as a value, but as the tag of a count it is followed by eight bytes
    // like any other unlisted tag. Zero elements are valid.
    const std::string odd = Bytes().Raw({1, 13}).Little(0, 8).Str();
    EXPECT_TRUE(Read(odd).ArrayRef().empty());
}

// Wraps a Null in the given number of one-element arrays, so Nested(0) is the bare Null.
Variant Nested(int levels) {
    Variant value = Variant::Null();
    for (int i = 0; i < levels; ++i)
        value = Variant::Array({value});
    return value;
}

TEST(StreamVariant, NestingStopsAtThirtyTwoLevels) {
    EXPECT_TRUE(Read(Written(Nested(32))).IsArray());

    // Built by hand, since the writer refuses this depth. Each level is an array tag and a count
    // of 1, three bytes, and a Null closes the innermost one.
    std::string deep;
    for (int i = 0; i < 33; ++i)
        deep += Bytes().Raw({1, 2, 1}).Str();
    deep += Bytes().Byte(0).Str();
    MemoryStream stream(deep);
    EXPECT_THROW(TReader(stream).ReadVariant(), StreamError);
    // What could not be read back is not written either.
    MemoryStream out;
    EXPECT_THROW(TWriter(out).WriteVariant(Nested(33)), StreamError);
}

// An element takes at least one byte, its tag. An array's count must therefore fit in the bytes
// left after setting aside one for each element that the enclosing arrays still expect.
TEST(StreamVariant, InnerArrayMayNotClaimTheBytesOfTheOuterArraysElements) {
    // [[Null], Null]: the inner count leaves exactly one byte for the outer
    // array's second element.
    const std::string tight = Bytes().Raw({1, 2, 2, 1, 2, 1, 0, 0}).Str();
    EXPECT_EQ(Written(Variant::Array({Variant::Array({Variant::Null()}), Variant::Null()})), tight);
    const Variant back = Read(tight);
    ASSERT_EQ(back.ArrayRef().size(), 2u);
    EXPECT_EQ(back.ArrayRef()[0].ArrayRef().size(), 1u);

    // The inner array declares both bytes left, which the outer one still owes
    // one element.
    MemoryStream stream(Bytes().Raw({1, 2, 2, 1, 2, 2, 0, 0}).Str());
    EXPECT_THROW(TReader(stream).ReadVariant(), StreamError);
}

// Lengths and counts are signed, so the count byte 0xFF reads as -1 and is refused, not taken as
// 255. Whatever the damage, the message is the same.
TEST(StreamVariant, DamagedInputIsAReadError) {
    const std::vector<std::string> cases = {
        Bytes().Byte(7).Str(),                               // tag outside the format
        Bytes().Byte(20).Str(),                              // tag outside the format
        Bytes().Byte(255).Str(),                             // tag outside the format
        Bytes().Byte(3).Byte(1).Str(),                       // SmallInt cut short
        Bytes().Byte(6).Byte(5).Text("abc").Str(),           // short string cut short
        Bytes().Byte(12).Integer(-1).Str(),                  // negative length
        Bytes().Raw({1, 4}).Integer(1000000).Raw({0}).Str(), // count beyond the bytes
        Bytes().Raw({1, 2, 0xFF}).Str(),                     // negative count
        Bytes().Raw({1, 2, 2, 0}).Str(),                     // second element missing
        std::string(),                                       // no tag at all
    };
    for (const std::string& bytes : cases) {
        MemoryStream stream(bytes);
        try {
            TReader(stream).ReadVariant();
            ADD_FAILURE() << "accepted " << ::testing::PrintToString(bytes);
        } catch (const StreamError& error) {
            EXPECT_STREQ(error.what(), "Stream read error");
        }
    }
}

} // namespace
} // namespace kelmo
