/*
 * Defines the fixed set of column types and casts values to them. The two lookups walk one shared
 * table and hand out pointers to static descriptors, which callers must not free.
 * ConvertToValueType settles Null, Empty and untyped columns first, then casts by the type's kind;
 * the casts themselves are the Variant's, with range checks and currency scaling added here.
 */
#include "calendar-store/core/value_types.h"

#include "calendar-store/core/errors.h"

#include <cmath>
#include <limits>

namespace kelmo {

const TValueTypeClass TStringValueType{ValueTypeKind::String, "TStringValueType", "String"};
const TValueTypeClass TWideStringValueType{ValueTypeKind::WideString, "TWideStringValueType",
                                           "WideString"};
const TValueTypeClass TSmallintValueType{ValueTypeKind::Smallint, "TSmallintValueType", "Smallint"};
const TValueTypeClass TIntegerValueType{ValueTypeKind::Integer, "TIntegerValueType", "Integer"};
const TValueTypeClass TWordValueType{ValueTypeKind::Word, "TWordValueType", "Word"};
const TValueTypeClass TBooleanValueType{ValueTypeKind::Boolean, "TBooleanValueType", "Boolean"};
const TValueTypeClass TFloatValueType{ValueTypeKind::Float, "TFloatValueType", "Float"};
const TValueTypeClass TCurrencyValueType{ValueTypeKind::Currency, "TCurrencyValueType", "Currency"};
const TValueTypeClass TDateTimeValueType{ValueTypeKind::DateTime, "TDateTimeValueType", "DateTime"};
const TValueTypeClass TLargeIntValueType{ValueTypeKind::LargeInt, "TLargeIntValueType", "LargeInt"};
const TValueTypeClass TFMTBcdValueType{ValueTypeKind::FMTBcd, "TFMTBcdValueType", "FMTBcd"};
const TValueTypeClass TSQLTimeStampValueType{ValueTypeKind::SQLTimeStamp, "TSQLTimeStampValueType",
                                             "SQLTimeStamp"};
const TValueTypeClass TVariantValueType{ValueTypeKind::Variant, "TVariantValueType", "Variant"};
const TValueTypeClass TObjectValueType{ValueTypeKind::Object, "TObjectValueType", "Object"};

// The table holds the addresses of the descriptors above, so a type found through it is the same
// object as the named constant.
const std::array<const TValueTypeClass*, 14>& RegisteredValueTypes() {
    static const std::array<const TValueTypeClass*, 14> types{
        &TStringValueType,   &TWideStringValueType, &TSmallintValueType, &TIntegerValueType,
        &TWordValueType,     &TBooleanValueType,    &TFloatValueType,    &TCurrencyValueType,
        &TDateTimeValueType, &TLargeIntValueType,   &TFMTBcdValueType,   &TSQLTimeStampValueType,
        &TVariantValueType,  &TObjectValueType};
    return types;
}

// Compares whole texts: "Integer" is found, while "integer" and "TIntegerValueType" give nullptr.
const TValueTypeClass* FindValueTypeByCaption(std::string_view caption) {
    for (const TValueTypeClass* type : RegisteredValueTypes()) {
        if (type->caption == caption)
            return type;
    }
    return nullptr;
}

const TValueTypeClass* FindValueTypeByClassName(std::string_view className) {
    for (const TValueTypeClass* type : RegisteredValueTypes()) {
        if (type->className == className)
            return type;
    }
    return nullptr;
}

namespace {

// Both limits are allowed, and the test is made on the 64-bit value, before the caller narrows it:
// for Word 65535 passes, while 65536 throws instead of wrapping to 0.
std::int64_t RangedInteger(const Variant& value, std::int64_t low, std::int64_t high,
                           std::string_view typeName) {
    const std::int64_t v = value.ToInt64();
    if (v < low || v > high)
        throw EVariantError("Overflow while converting variant of type (" +
                            std::string(VarTypeName(value.Type())) + ") into type (" +
                            std::string(typeName) + ")");
    return v;
}

// The raw form counts ten-thousandths. Integers are scaled in 64-bit arithmetic and lose no digits
// to a double; the rest is rounded: 1.23456 becomes 12345.6, then 12346, which stands for 1.2346.
std::int64_t CurrencyOf(const Variant& value) {
    if (value.Type() == VarType::Currency)
        return value.RawCurrency();
    if (value.IsInteger())
        return value.RawInteger() * 10000;
    return static_cast<std::int64_t>(std::nearbyint(value.ToDouble() * 10000.0));
}

} // namespace

Variant ConvertToValueType(const TValueTypeClass& type, const Variant& value) {
    if (value.IsNull())
        return value;
    // Comes before the Empty test because these columns keep Empty as it is; in the others Empty
    // turns into Null.
    if (type.kind == ValueTypeKind::Variant || type.kind == ValueTypeKind::Object)
        return value;
    if (value.IsEmpty())
        return Variant::Null();
    switch (type.kind) {
    case ValueTypeKind::String:
        // A value already of this kind is returned unconverted; a wide text loses its characters
        // above 255, which ToString turns into question marks.
        return value.IsString() ? value : Variant(value.ToString());
    case ValueTypeKind::WideString:
        return value.IsWideString() ? value : Variant(value.ToWideString());
    case ValueTypeKind::Smallint:
        return Variant::Int16(
            static_cast<std::int16_t>(RangedInteger(value, INT16_MIN, INT16_MAX, "Smallint")));
    case ValueTypeKind::Integer:
        return value.Type() == VarType::Int32
                   ? value
                   : Variant::Int32(static_cast<std::int32_t>(
                         RangedInteger(value, INT32_MIN, INT32_MAX, "Integer")));
    case ValueTypeKind::Word:
        return Variant::UInt16(static_cast<std::uint16_t>(RangedInteger(value, 0, 65535, "Word")));
    case ValueTypeKind::LargeInt:
        return Variant::Int64(value.ToInt64());
    case ValueTypeKind::Boolean:
        return Variant(value.ToBool());
    case ValueTypeKind::Float:
    // An FMTBcd column holds a double too, so it keeps about 15 significant digits.
    case ValueTypeKind::FMTBcd:
        return Variant(value.ToDouble());
    case ValueTypeKind::Currency:
        return Variant::Currency(CurrencyOf(value));
    case ValueTypeKind::DateTime:
    case ValueTypeKind::SQLTimeStamp:
        return value.Type() == VarType::Date ? value : Variant::Date(value.ToDouble());
    // These two have returned above; they are listed so that the switch names every kind.
    case ValueTypeKind::Variant:
    case ValueTypeKind::Object:
        break;
    }
    return value;
}

} // namespace kelmo
