/*
 * Builds, releases, converts and compares variants. Numbers sit in the variant itself, while
 * texts, wide texts and arrays live in counted blocks; type_ tells which block type the shared
 * pointer leads to, and ReleaseBlock frees the block by that kind when the last reference goes.
 * Conversions read text through ParseNumber and throw through CastError when there is no answer.
 * CompareVariants ranks Empty, Null and differing families first, then compares within one family,
 * and arrays element by element.
 */
#include "calendar-store/core/variant.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/text_block.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace kelmo {

// The block of a wide text or an array; only the member of the holder's kind
// is constructed.
struct Variant::Block : Shared {
    // The block keeps its own kind because its destructor cannot see the variant, and a union does
    // not destroy its active member by itself.
    VarType type;
    union {
        std::u16string wide;
        VariantArray array;
    };
    explicit Block(std::u16string v) : type(VarType::WideString), wide(std::move(v)) {}
    explicit Block(VariantArray v) : type(VarType::Array), array(std::move(v)) {}
    ~Block() {
        if (type == VarType::WideString)
            wide.~basic_string();
        else
            array.~vector();
    }
};

namespace {

Variant::TextBlock* MakeHeldText(std::string text) {
    auto* block = new (::operator new(sizeof(Variant::TextBlock))) Variant::TextBlock;
    block->size = Variant::TextBlock::kHeld;
    // The block is raw memory without an owner, so it must be freed by hand if the string object
    // cannot be made.
    try {
        block->copy = new std::string(std::move(text));
    } catch (...) {
        ::operator delete(block);
        throw;
    }
    return block;
}

Variant::TextBlock* MakeText(std::string_view text) {
    // The size kHeld is itself the mark for a held text and the top bit is the carved flag, so the
    // longest text stored in the block has 2147483646 bytes.
    if (text.size() >= Variant::TextBlock::kHeld)
        return MakeHeldText(std::string(text));
    void* memory = ::operator new(sizeof(Variant::TextBlock) + text.size());
    auto* block = new (memory) Variant::TextBlock;
    block->size = static_cast<std::uint32_t>(text.size());
    std::memcpy(block->Bytes(), text.data(), text.size());
    return block;
}

// Carved must be tested first: chunk and copy share the same storage, and a carved block is no
// allocation of its own, so it only gives up its hold on the chunk.
void DestroyText(Variant::TextBlock* block) noexcept {
    if (block->Carved()) {
        ReleaseTextChunk(block->chunk);
        return;
    }
    delete block->copy;
    block->~TextBlock();
    ::operator delete(block);
}

// The Ref methods return these for a variant of another kind, so that they have an object to refer
// to.
const std::string kNoText;
const std::u16string kNoWide;
const VariantArray kNoArray;

[[noreturn]] void CastError(VarType from, std::string_view to) {
    throw EVariantError("Could not convert variant of type (" + std::string(VarTypeName(from)) +
                        ") into type (" + std::string(to) + ")");
}

// Strips spaces, not tabs, and needs all the rest to be one number: " +1.5 " gives 1.5, while
// "12abc", an empty text and a value beyond a double's range fail.
bool ParseNumber(std::string_view text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ')
        ++first;
    while (last > first && last[-1] == ' ')
        --last;
    if (first == last)
        return false;
    // from_chars accepts no leading plus.
    if (*first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

std::string Narrow(const std::u16string& wide) {
    std::string out;
    out.reserve(wide.size());
    for (char16_t c : wide)
        out.push_back(c < 256 ? static_cast<char>(c) : '?');
    return out;
}

// The cast to unsigned char keeps byte 0xE9 at U+00E9; a signed char would be extended to 0xFFE9.
std::u16string Widen(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<unsigned char>(c));
    return out;
}

// Fifteen digits hide the binary tail: 0.1 prints as 0.1, not as 0.10000000000000001.
std::string FormatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// Numbers (and Booleans, which the class library counts as -1 and 0) compare
// by value; everything else is ranked by kind before it is compared.
enum class Family { Number, Text, Array };

// Whatever is neither text nor array counts as a number, so Empty and Null must be dealt with
// before this is asked.
Family FamilyOf(const Variant& v) {
    if (v.IsString() || v.IsWideString())
        return Family::Text;
    if (v.IsArray())
        return Family::Array;
    return Family::Number;
}

bool IsIntegral(const Variant& v) {
    return v.IsInteger() || v.Type() == VarType::Boolean;
}

std::int64_t IntegralValue(const Variant& v) {
    if (v.Type() == VarType::Boolean)
        return v.RawBoolean() ? -1 : 0;
    return v.RawInteger();
}

// A raw currency of 12345 gives 1.2345. Integers beyond 2^53 may be rounded here.
double NumberValue(const Variant& v) {
    switch (v.Type()) {
    case VarType::Single:
        return v.RawSingle();
    case VarType::Double:
    case VarType::Date:
        return v.RawDouble();
    case VarType::Currency:
        return static_cast<double>(v.RawCurrency()) / 10000.0;
    default:
        return static_cast<double>(IntegralValue(v));
    }
}

// Uses only the less-than operator, so a NaN, which is never less, gives 0 against any number.
template <class T> int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Two 8-bit texts compare as unsigned bytes, so "10" comes before "9". In a mixed pair the 8-bit
// text is widened, which keeps each byte's number and so the same order.
int CompareText(const Variant& a, const Variant& b) {
    if (a.IsString() && b.IsString()) {
        int c = a.StringView().compare(b.StringView());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    int c = a.ToWideString().compare(b.ToWideString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The first differing element decides, and only then the length: [1, 2] comes before [1, 2, 0],
// but [1, 3] after [1, 2, 9].
int CompareArrays(const VariantArray& a, const VariantArray& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (int c = VarCompare(a[i], b[i]))
            return c;
    }
    return Order(a.size(), b.size());
}

} // namespace

Variant::Variant(std::string value) : type_(VarType::String) {
    // A text too long for a block is moved into its string object, which spares a second copy of 2
    // GiB.
    data_.shared = value.size() >= TextBlock::kHeld ? MakeHeldText(std::move(value))
                                                    : MakeText(value);
}

Variant::Variant(std::string_view value) : type_(VarType::String) {
    data_.shared = MakeText(value);
}

Variant::Variant(std::u16string value) : type_(VarType::WideString) {
    data_.shared = new Block(std::move(value));
}

Variant::Variant(VariantArray elements) : type_(VarType::Array) {
    data_.shared = new Block(std::move(elements));
}

// Neither cast is checked: callers test type_ first, since a String has a TextBlock and the other
// two kinds a Block.
Variant::Block* Variant::AsBlock() const noexcept {
    return static_cast<Block*>(data_.shared);
}

Variant::TextBlock* Variant::AsText() const noexcept {
    return static_cast<TextBlock*>(data_.shared);
}

// type_ must still name the block's kind here, because it picks the way the memory is freed.
void Variant::ReleaseBlock() noexcept {
    if (--data_.shared->refs != 0)
        return;
    if (type_ == VarType::String)
        DestroyText(AsText());
    else
        delete AsBlock();
}

Variant Variant::Array(std::initializer_list<Variant> elements) {
    return Variant(VariantArray(elements));
}

std::string_view Variant::StringView() const noexcept {
    return type_ == VarType::String ? AsText()->View() : std::string_view();
}

// The string object is made on the first call and kept with the block, so later calls return the
// same one. A carved block has no field for it, as chunk takes that place, and uses the chunk's
// map.
const std::string& Variant::StringRef() const noexcept {
    if (type_ != VarType::String)
        return kNoText;
    TextBlock* text = AsText();
    if (text->Carved()) {
        TextChunk& chunk = *text->chunk;
        if (!chunk.copies)
            chunk.copies = new std::unordered_map<const void*, std::string>;
        // The block's address can serve as key because an arena does not reuse room within a
        // chunk, and references into an unordered_map survive its growth.
        return chunk.copies->try_emplace(text, text->View()).first->second;
    }
    if (!text->copy)
        text->copy = new std::string(text->View());
    return *text->copy;
}

const std::u16string& Variant::WideStringRef() const noexcept {
    return type_ == VarType::WideString ? AsBlock()->wide : kNoWide;
}

const VariantArray& Variant::ArrayRef() const noexcept {
    return type_ == VarType::Array ? AsBlock()->array : kNoArray;
}

std::int64_t Variant::ConvertToInt64() const {
    if (IsIntegral(*this))
        return IntegralValue(*this);
    if (IsNumeric()) {
        // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
        double d = std::nearbyint(NumberValue(*this));
        // The lower bound, -2^63, is allowed and the upper, 2^63, is not, as Int64 ends one below
        // it. Written as a negation, the test also catches NaN.
        if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
            CastError(type_, "Int64");
        return static_cast<std::int64_t>(d);
    }
    if (IsString() || IsWideString()) {
        double d;
        if (IsString() ? ParseNumber(StringView(), d) : ParseNumber(Narrow(WideStringRef()), d))
            return Variant(d).ToInt64();
    }
    CastError(type_, "Int64");
}

double Variant::ConvertToDouble() const {
    if (IsIntegral(*this) || IsNumeric())
        return NumberValue(*this);
    if (IsString() || IsWideString()) {
        double d;
        if (IsString() ? ParseNumber(StringView(), d) : ParseNumber(Narrow(WideStringRef()), d))
            return d;
    }
    CastError(type_, "Double");
}

// Text may be "true" or "false" in any case, or a number: "0" is false, "2.5" is true, and "yes"
// throws. Spaces around it are accepted only for numbers.
bool Variant::ToBool() const {
    if (type_ == VarType::Boolean)
        return data_.b;
    if (IsNumeric())
        return NumberValue(*this) != 0;
    if (IsString() || IsWideString()) {
        std::string text = IsString() ? std::string(StringView()) : Narrow(WideStringRef());
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        double d;
        if (ParseNumber(text, d))
            return d != 0;
    }
    CastError(type_, "Boolean");
}

// A Date comes out as its plain number, not as a calendar date, and Empty and Null as an empty
// text.
std::string Variant::ToString() const {
    switch (type_) {
    case VarType::Empty:
    case VarType::Null:
        return {};
    case VarType::String:
        return std::string(StringView());
    case VarType::WideString:
        return Narrow(WideStringRef());
    case VarType::Boolean:
        return data_.b ? "True" : "False";
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
    case VarType::Currency:
        return FormatDouble(NumberValue(*this));
    case VarType::Array:
        // CastError does not return, so an array never reaches the default branch, which prints
        // the payload as an integer.
        CastError(type_, "String");
    default:
        return std::to_string(data_.i);
    }
}

// A wide text is returned directly, because the way through ToString would lose its characters
// above 255.
std::u16string Variant::ToWideString() const {
    return type_ == VarType::WideString ? WideStringRef() : Widen(ToString());
}

// Empty comes before Null, and Null before all other values; two of the same are equal.
int CompareVariants(const Variant& a, const Variant& b) {
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() ? (b.IsEmpty() ? 0 : -1) : 1;
    if (a.IsNull() || b.IsNull())
        return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
    const Family fa = FamilyOf(a), fb = FamilyOf(b);
    if (fa != fb) {
        // A text that reads as a number meets a number by value.
        if (fa != Family::Array && fb != Family::Array) {
            // Only the text side is parsed; the number's own variable stays unset until it is
            // filled below. "10" against 9 thus gives 1.
            double da, db;
            const bool na = fa == Family::Number || ParseNumber(a.ToString(), da);
            const bool nb = fb == Family::Number || ParseNumber(b.ToString(), db);
            if (na && nb) {
                da = fa == Family::Number ? NumberValue(a) : da;
                db = fb == Family::Number ? NumberValue(b) : db;
                return Order(da, db);
            }
        }
        // The order in which Family lists its members is the rank: numbers, then texts, then
        // arrays, so "abc" comes after 9.
        return Order(static_cast<int>(fa), static_cast<int>(fb));
    }
    switch (fa) {
    case Family::Text:
        return CompareText(a, b);
    case Family::Array:
        return CompareArrays(a.ArrayRef(), b.ArrayRef());
    case Family::Number:
        break;
    }
    // Integers are compared as such because a double cannot tell 9007199254740993 from
    // 9007199254740992.
    if (IsIntegral(a) && IsIntegral(b))
        return Order(IntegralValue(a), IntegralValue(b));
    return Order(NumberValue(a), NumberValue(b));
}

// Stricter than equality by value: an Int32 1 and a Double 1.0 differ here.
bool VarSameKindEquals(const Variant& a, const Variant& b) {
    return a.Type() == b.Type() && VarEquals(a, b);
}

// These names go into the texts of conversion errors. They are literals, so the view stays valid;
// a value outside the enumeration gives "Unknown".
std::string_view VarTypeName(VarType type) {
    switch (type) {
    case VarType::Empty:
        return "Empty";
    case VarType::Null:
        return "Null";
    case VarType::Int8:
        return "ShortInt";
    case VarType::Int16:
        return "SmallInt";
    case VarType::Int32:
        return "Integer";
    case VarType::Int64:
        return "Int64";
    case VarType::UInt8:
        return "Byte";
    case VarType::UInt16:
        return "Word";
    case VarType::UInt32:
        return "LongWord";
    case VarType::Single:
        return "Single";
    case VarType::Double:
        return "Double";
    case VarType::Currency:
        return "Currency";
    case VarType::Date:
        return "Date";
    case VarType::Boolean:
        return "Boolean";
    case VarType::String:
        return "String";
    case VarType::WideString:
        return "OleStr";
    case VarType::Array:
        return "Array";
    }
    return "Unknown";
}

} // namespace kelmo
