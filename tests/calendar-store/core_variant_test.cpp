/*
 * Pins down the value layer below the store: how variants compare, convert and share their
 * contents, how column types cast values, and how long texts made by TextArena and SharedText
 * live. Comparison tests use VarCompare's -1, 0 and 1. The sharing tests compare the addresses
 * StringRef returns, since equal contents alone would not show that copies use one string. The
 * lifetime tests let the maker of a text go out of scope first and then read the surviving
 * holders.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/core/shared_text.h"
#include "calendar-store/core/text_arena.h"
#include "calendar-store/core/value_types.h"
#include "calendar-store/core/variant.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {
namespace {

// VarEquals and VarCompare look at the numeric value across integer, floating and currency kinds,
// while VarSameKindEquals also demands the same kind: Int8 5 and Int32 5 are equal for the first
// and different for the last.
TEST(CoreVariant, NumbersCompareByValueWhateverTheirWidth) {
    EXPECT_TRUE(VarEquals(Variant::Int8(5), Variant(5)));
    EXPECT_TRUE(VarEquals(Variant::Int16(300), Variant::Int64(300)));
    EXPECT_TRUE(VarEquals(Variant::UInt8(200), Variant(200.0)));
    // Currency takes a raw integer in ten-thousandths: 25000 is 2.5.
    EXPECT_TRUE(VarEquals(Variant::Currency(25000), Variant(2.5)));
    EXPECT_EQ(VarCompare(Variant::Int8(-3), Variant(2)), -1);
    // The low 32 bits of 1 << 40 are zero, so a comparison narrowed to 32 bits would wrongly put
    // it below 7.
    EXPECT_EQ(VarCompare(Variant::Int64(1LL << 40), Variant(7)), 1);
    EXPECT_FALSE(VarSameKindEquals(Variant::Int8(5), Variant(5)));
    EXPECT_TRUE(VarSameKindEquals(Variant(5), Variant(5)));
}

// Gives sorting a fixed place for missing values: empty, then null, then real values.
TEST(CoreVariant, EmptyComesFirstThenNull) {
    const Variant empty, null = Variant::Null();
    EXPECT_EQ(VarCompare(empty, empty), 0);
    EXPECT_EQ(VarCompare(null, null), 0);
    EXPECT_EQ(VarCompare(empty, null), -1);
    EXPECT_EQ(VarCompare(null, empty), 1);
    // These are the values most easily taken for "nothing" or for the smallest: zero, empty text,
    // a huge negative number, false and an array without elements.
    for (const Variant& other :
         {Variant(0), Variant(""), Variant(-1e300), Variant(false), Variant::Array({})}) {
        EXPECT_EQ(VarCompare(empty, other), -1);
        EXPECT_EQ(VarCompare(null, other), -1);
        EXPECT_EQ(VarCompare(other, null), 1);
    }
}

TEST(CoreVariant, TextsCompareByteByByteShorterPrefixFirst) {
    EXPECT_EQ(VarCompare(Variant("abc"), Variant("abd")), -1);
    EXPECT_EQ(VarCompare(Variant("ab"), Variant("abc")), -1);
    // 'A' is 65 and 'a' is 97, so capitals sort first.
    EXPECT_EQ(VarCompare(Variant("Anna"), Variant("anna")), -1); // case-sensitive
    // As an unsigned byte E9 is 233 and follows 'z' (122); as a signed char it would be negative
    // and come first.
    EXPECT_EQ(VarCompare(Variant("\xE9"), Variant("z")), 1);     // bytes are unsigned
    // Text made from UTF-16 equals the same text made from bytes.
    EXPECT_TRUE(VarEquals(Variant("Anna"), Variant(std::u16string(u"Anna"))));
}

TEST(CoreVariant, DatesCompareAsDays) {
    EXPECT_EQ(VarCompare(Variant::Date(45000.5), Variant::Date(45000.25)), 1);
    // A date and a plain integer are equal when the day count is the same.
    EXPECT_TRUE(VarEquals(Variant::Date(45000), Variant(45000)));
}

TEST(CoreVariant, CopiesShareTextAndArraysSafely) {
    Variant a = Variant::Array({Variant("A"), Variant::Int8(2)});
    Variant b = a;
    // Reassigning a drops only its own hold; the array must survive through b.
    a = Variant("x");
    ASSERT_TRUE(b.IsArray());
    ASSERT_EQ(b.ArrayRef().size(), 2u);
    EXPECT_EQ(b.ArrayRef()[0].StringRef(), "A");
    Variant moved = std::move(b);
    // Reading b after the move is deliberate: a moved-from variant is guaranteed to be empty.
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(moved.ArrayRef()[1].RawInteger(), 2);
    // Fixes the size at 16 bytes, so a new member that enlarges every stored value shows up here.
    EXPECT_EQ(sizeof(Variant), 16u);
}

// A text keeps every byte (zeros included) however it was made, and its
// string object stays the same text for as long as a copy holds it.
TEST(CoreVariant, TextsKeepEveryByteAsViewAndAsString) {
    // The length 5 is given because the literal contains a zero byte, at which a plain C string
    // would end. With the 100 x's there are 105 bytes.
    const std::string bytes = std::string("Ref\0\xFF", 5) + std::string(100, 'x');
    for (const Variant& made :
         {Variant(bytes), Variant(std::string_view(bytes)),
          Variant(std::string_view(bytes).substr(0, 4)), Variant(""), Variant(std::string())}) {
        Variant copy = made;
        // A reference into the shared string, valid while a holder lives; here both made and copy
        // hold it.
        const std::string& text = copy.StringRef();
        EXPECT_EQ(copy.StringView(), made.StringView());
        EXPECT_EQ(text, std::string(made.StringView()));
        // Same address, so the copy has not made a string of its own.
        EXPECT_EQ(&made.StringRef(), &text);
        EXPECT_EQ(made.ToString(), text);
    }
    EXPECT_EQ(Variant(bytes).StringView().size(), 105u);
    // The fourth byte is the zero; the explicit length keeps it in the expected view.
    EXPECT_EQ(Variant(std::string_view(bytes).substr(0, 4)).StringView(),
              std::string_view("Ref\0", 4));
    // The text getters don't convert: a number gives an empty text from both. Use ToString to turn
    // 5 into "5".
    EXPECT_TRUE(Variant(5).StringView().empty());
    EXPECT_TRUE(Variant(5).StringRef().empty());
    // Blanks around the digits are ignored when a text is read as a number.
    EXPECT_EQ(Variant(" 42 ").ToInt(), 42);
}

TEST(CoreVariant, CastsFailClearly) {
    EXPECT_EQ(Variant("42").ToInt64(), 42);
    // A half goes to the even neighbour, so 2.5 gives 2, where rounding half up would give 3.
    EXPECT_EQ(Variant(2.5).ToInt64(), 2); // banker's rounding as the class library
    EXPECT_THROW(Variant("abc").ToInt64(), EVariantError);
    // Null has no number and throws, yet as text it is simply empty, as the last check shows.
    EXPECT_THROW(Variant::Null().ToDouble(), EVariantError);
    EXPECT_EQ(Variant::Null().ToString(), "");
}

// The order of registration is part of the contract, so types are checked by position as well as
// by name.
TEST(CoreValueTypes, FourteenRegisteredInOrderMatchedExactly) {
    const char* captions[] = {"String",  "WideString",   "Smallint", "Integer",  "Word",
                              "Boolean", "Float",        "Currency", "DateTime", "LargeInt",
                              "FMTBcd",  "SQLTimeStamp", "Variant",  "Object"};
    const auto& types = RegisteredValueTypes();
    // Bounded by the registry, not by captions, so a newly registered type needs its caption added
    // to the array.
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i]->caption, captions[i]);
        // Builds the class name from the caption: "Smallint" gives "TSmallintValueType".
        std::string className("T");
        className.append(captions[i]).append("ValueType");
        EXPECT_EQ(types[i]->className, className);
        // Compares pointers: the lookup must return the registered object itself.
        EXPECT_EQ(FindValueTypeByCaption(captions[i]), types[i]);
    }
    // The lookup is case-sensitive, and a miss gives null.
    EXPECT_EQ(FindValueTypeByCaption("string"), nullptr);
    EXPECT_EQ(FindValueTypeByClassName("TIntegerValueType"), &TIntegerValueType);
}

TEST(CoreValueTypes, ColumnsCastTheirValues) {
    // The result takes the column's kind, not the input's: an Int8 is widened to Int32.
    EXPECT_EQ(ConvertToValueType(TIntegerValueType, Variant::Int8(5)).Type(), VarType::Int32);
    EXPECT_EQ(ConvertToValueType(TStringValueType, Variant(12)).StringRef(), "12");
    EXPECT_EQ(ConvertToValueType(TDateTimeValueType, Variant(2.5)).Type(), VarType::Date);
    // An empty value becomes null in a typed column, while a Variant column keeps it empty.
    EXPECT_TRUE(ConvertToValueType(TStringValueType, Variant()).IsNull());
    EXPECT_TRUE(ConvertToValueType(TVariantValueType, Variant()).IsEmpty());
    // 70000 exceeds the 16-bit maximum of 32767 and must throw, not wrap.
    EXPECT_THROW(ConvertToValueType(TSmallintValueType, Variant(70000)), EVariantError);
}

// Texts carved from an arena's chunks live as long as a holder of each does,
// after the arena and the other texts of their chunk have gone; the sanitizer
// build sees any chunk freed early or never.
TEST(CoreVariant, CarvedTextsLiveAsLongAsTheirHolders) {
    // Declared outside the inner block, so these holders outlive both the arena and the other
    // texts.
    std::vector<Variant> kept;
    const std::string* refBefore = nullptr;
    {
        TextArena arena;
        std::vector<Variant> texts;
        for (int i = 0; i < 2000; ++i)
            texts.push_back(arena.Text("text " + std::to_string(i), 1 << 20));
        // One character past the carving limit, to cover a text too long for a chunk.
        texts.push_back(arena.Text(std::string(TextArena::kLargestCarved + 1, 'x'), 1 << 20));
        // Keeps the first, a middle, the last and the oversized text; the other 1997 of the 2001
        // lose their last holder at the end of the block.
        kept = {texts[0], texts[1000], texts[1999], texts.back()};
        refBefore = &kept[1].StringRef();
        EXPECT_EQ(*refBefore, "text 1000");
        // The string object belongs to the text, not to the variant, so original and copy give one
        // address.
        EXPECT_EQ(&texts[1000].StringRef(), refBefore);
    }
    EXPECT_EQ(kept[0].StringView(), "text 0");
    EXPECT_EQ(kept[1].StringView(), "text 1000");
    // The address must still be the same after the arena has gone: references taken earlier stay
    // good while a holder lives.
    EXPECT_EQ(&kept[1].StringRef(), refBefore);
    EXPECT_EQ(kept[2].ToString(), "text 1999");
    EXPECT_EQ(kept[3].StringView().size(), TextArena::kLargestCarved + 1);
    EXPECT_TRUE(VarEquals(kept[1], Variant("text 1000")));
}

// A shared text hands out holders of one block, past one bulk of holds, and
// gives back the holds it kept when it moves on to another text: each block
// goes with its last holder, no sooner and no later.
TEST(CoreVariant, SharedTextHandsOutHoldersOfOneBlock) {
    // Outlives the SharedText in the block below, so the handed-out holders must not depend on it.
    std::vector<Variant> holders;
    {
        SharedText shared;
        shared.Reset(Variant("Anna"));
        for (int i = 0; i < 70000; ++i)
            holders.push_back(shared.Hand());
        // Moves on while 70000 holders of "Anna" are alive; only the holds not handed out may be
        // returned.
        shared.Reset(Variant("Boris"));
        holders.push_back(shared.Hand());
        EXPECT_EQ(shared.Text().StringView(), "Boris");
    }
    // Of 70000 + 1 holders this drops 69999, leaving one "Anna" and the one "Boris".
    holders.erase(holders.begin(), holders.begin() + 69999);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0].StringView(), "Anna");
    EXPECT_EQ(holders[1].StringView(), "Boris");
    // Taken before the clear, so this copy becomes the last holder and must keep the block alive.
    Variant copy = holders[0];
    holders.clear();
    EXPECT_EQ(copy.StringView(), "Anna");
}

} // namespace
} // namespace kelmo
