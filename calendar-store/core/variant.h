// The variant value of the calendar store. Event identifiers, resource
// identifiers and every field value travel as this one dynamically typed
// value, so that a number read back narrower than it was written still equals
// the original. It is 16 bytes: texts and arrays live in shared, immutable,
// reference-counted blocks (the engine is used from one thread only). An 8-bit
// text is one allocation, its bytes behind the block's count, or a piece of a
// larger one (core/text_arena.h): a calendar holds hundreds of thousands of
// them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo {

// The integers, then the other numbers, lie together (Variant::IsInteger,
// IsNumeric).
enum class VarType : std::uint8_t {
    Empty,
    Null,
    Int8,
    Int16,
    Int32,
    Int64,
    UInt8,
    UInt16,
    UInt32,
    Single,
    Double,
    Currency,
    Date,
    Boolean,
    // The kinds held in a shared block come last (Variant::HoldsBlock).
    String,
    WideString,
    Array,
};

class Variant;
using VariantArray = std::vector<Variant>;

class Variant {
public:
    // Copies, moves and destruction sit in the header: the record table and
    // the stream reader make millions of them, nearly all of plain numbers.
    Variant() noexcept : type_(VarType::Empty) { data_.i = 0; }
    Variant(const Variant& other) noexcept : data_(other.data_), type_(other.type_) { Retain(); }
    Variant(Variant&& other) noexcept : data_(other.data_), type_(other.type_) {
        other.type_ = VarType::Empty;
        other.data_.i = 0;
    }
    Variant& operator=(const Variant& other) noexcept {
        if (this != &other) {
            other.Retain();
            Release();
            data_ = other.data_;
            type_ = other.type_;
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = other.data_;
            type_ = other.type_;
            other.type_ = VarType::Empty;
            other.data_.i = 0;
        }
        return *this;
    }
    ~Variant() { Release(); }

    // Integers keep the width they are given; use the named makers for the
    // narrower widths and the unsigned kinds.
    Variant(int value) noexcept : type_(VarType::Int32) { data_.i = value; }
    Variant(std::int64_t value) noexcept : type_(VarType::Int64) { data_.i = value; }
    Variant(double value) noexcept : type_(VarType::Double) { data_.d = value; }
    Variant(float value) noexcept : type_(VarType::Single) { data_.f = value; }
    Variant(bool value) noexcept : type_(VarType::Boolean) { data_.b = value; }
    Variant(std::string value);
    Variant(const char* value) : Variant(std::string_view(value)) {}
    Variant(std::string_view value);
    Variant(std::u16string value);
    Variant(VariantArray elements);

    static Variant Null() noexcept { return Make(VarType::Null, 0); }
    static Variant Int8(std::int8_t value) noexcept { return Make(VarType::Int8, value); }
    static Variant Int16(std::int16_t value) noexcept { return Make(VarType::Int16, value); }
    static Variant Int32(std::int32_t value) noexcept { return Variant(int(value)); }
    static Variant Int64(std::int64_t value) noexcept { return Variant(value); }
    static Variant UInt8(std::uint8_t value) noexcept { return Make(VarType::UInt8, value); }
    static Variant UInt16(std::uint16_t value) noexcept { return Make(VarType::UInt16, value); }
    static Variant UInt32(std::uint32_t value) noexcept { return Make(VarType::UInt32, value); }
    // The amount times 10 000.
    static Variant Currency(std::int64_t scaled) noexcept {
        return Make(VarType::Currency, scaled);
    }
    // Days since 1899-12-30 00:00.
    static Variant Date(double days) noexcept {
        Variant v(days);
        v.type_ = VarType::Date;
        return v;
    }
    static Variant Array(std::initializer_list<Variant> elements);

    VarType Type() const noexcept { return type_; }
    bool IsEmpty() const noexcept { return type_ == VarType::Empty; }
    bool IsNull() const noexcept { return type_ == VarType::Null; }
    bool IsEmptyOrNull() const noexcept { return IsEmpty() || IsNull(); }
    bool IsInteger() const noexcept { return type_ >= VarType::Int8 && type_ <= VarType::UInt32; }
    // Integers, single, double, currency, date.
    bool IsNumeric() const noexcept { return type_ >= VarType::Int8 && type_ <= VarType::Date; }
    bool IsString() const noexcept { return type_ == VarType::String; }
    bool IsWideString() const noexcept { return type_ == VarType::WideString; }
    bool IsArray() const noexcept { return type_ == VarType::Array; }

    // Raw payloads; each asserts nothing and is meaningful only for its kind.
    std::int64_t RawInteger() const noexcept { return data_.i; }
    double RawDouble() const noexcept { return data_.d; }
    float RawSingle() const noexcept { return data_.f; }
    std::int64_t RawCurrency() const noexcept { return data_.i; }
    bool RawBoolean() const noexcept { return data_.b; }
    // The held 8-bit text; an empty text for any other kind.
    std::string_view StringView() const noexcept;
    // The same as a string object, made on the first call for the text (and
    // kept with it): prefer StringView.
    const std::string& StringRef() const noexcept;
    const std::u16string& WideStringRef() const noexcept;
    const VariantArray& ArrayRef() const noexcept;

    // Conversions in the manner of the class library's variant casts. They
    // throw EVariantError when the value has no such form (Null, Empty for
    // numbers, text that is no number, arrays).
    std::int64_t ToInt64() const { return IsInteger() ? data_.i : ConvertToInt64(); }
    int ToInt() const { return static_cast<int>(ToInt64()); }
    double ToDouble() const {
        if (type_ == VarType::Double || type_ == VarType::Date)
            return data_.d;
        return ConvertToDouble();
    }
    bool ToBool() const;
    std::string ToString() const; // Null and Empty give an empty text
    std::u16string ToWideString() const;

private:
    friend class TextArena;
    friend class SharedText;
    friend class TValueRows;
    // Every block starts with its count of holders.
    struct Shared {
        std::uint32_t refs = 1;
    };
    struct Block;

public:
    // The block of an 8-bit text (core/text_block.h).
    struct TextBlock;

private:
    static Variant Make(VarType type, std::int64_t value) noexcept {
        Variant v;
        v.type_ = type;
        v.data_.i = value;
        return v;
    }
    // Texts, wide texts and arrays (the last three kinds) live in a block.
    static bool HoldsBlock(VarType type) noexcept { return type >= VarType::String; }
    void Retain() const noexcept {
        if (HoldsBlock(type_))
            RetainBlock();
    }
    void Release() noexcept {
        if (HoldsBlock(type_))
            ReleaseBlock();
    }
    std::int64_t ConvertToInt64() const;
    double ConvertToDouble() const;
    void RetainBlock() const noexcept { ++data_.shared->refs; }
    void ReleaseBlock() noexcept;
    Block* AsBlock() const noexcept;
    TextBlock* AsText() const noexcept;

    union Data {
        std::int64_t i;
        double d;
        float f;
        bool b;
        Shared* shared;
    } data_;
    VarType type_;
};

// VarCompare of any two values.
int CompareVariants(const Variant& a, const Variant& b);
// The store's order of variants: Empty first, then values equal under the
// variant equality (numbers by value whatever their width), then Null, then
// the natural order (8-bit texts byte by byte, a prefix first; dates as days).
// Two integers (IDs, nearly always) are compared inline.
inline int VarCompare(const Variant& a, const Variant& b) {
    if (a.IsInteger() && b.IsInteger())
        return a.RawInteger() < b.RawInteger() ? -1 : (a.RawInteger() > b.RawInteger() ? 1 : 0);
    return CompareVariants(a, b);
}
inline bool VarEquals(const Variant& a, const Variant& b) {
    return VarCompare(a, b) == 0;
}

// Same kind and equal: the test by which an unchanged write is skipped.
bool VarSameKindEquals(const Variant& a, const Variant& b);

// The name of a kind as the class library writes it in cast errors.
std::string_view VarTypeName(VarType type);

} // namespace kelmo
