// The value types a storage field can have. A field's value type decides how
// its values are held in the record table and how the calendar stream writes
// them; the stream names each one by its class name, so these descriptors are
// the registered list, in its fixed order.
#pragma once

#include "calendar-store/core/variant.h"

#include <array>
#include <string_view>

namespace kelmo {

enum class ValueTypeKind : unsigned char {
    String,
    WideString,
    Smallint,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    DateTime,
    LargeInt,
    FMTBcd,
    SQLTimeStamp,
    Variant,
    Object,
};

struct TValueTypeClass {
    ValueTypeKind kind;
    std::string_view className; // as the stream header stores it, e.g. "TStringValueType"
    std::string_view caption;   // the class name without "T" and "ValueType"
};

extern const TValueTypeClass TStringValueType;
extern const TValueTypeClass TWideStringValueType;
extern const TValueTypeClass TSmallintValueType;
extern const TValueTypeClass TIntegerValueType;
extern const TValueTypeClass TWordValueType;
extern const TValueTypeClass TBooleanValueType;
extern const TValueTypeClass TFloatValueType;
extern const TValueTypeClass TCurrencyValueType;
extern const TValueTypeClass TDateTimeValueType;
extern const TValueTypeClass TLargeIntValueType;
extern const TValueTypeClass TFMTBcdValueType;
extern const TValueTypeClass TSQLTimeStampValueType;
extern const TValueTypeClass TVariantValueType;
extern const TValueTypeClass TObjectValueType;

// The fourteen registered value types, in registration order.
const std::array<const TValueTypeClass*, 14>& RegisteredValueTypes();

// Exact (case-sensitive) lookups; none when not registered.
const TValueTypeClass* FindValueTypeByCaption(std::string_view caption);
const TValueTypeClass* FindValueTypeByClassName(std::string_view className);

// A value as a column of this type holds it: Null stays Null (the value is
// null), and so does Empty except in a Variant column; everything else is
// cast to the type's kind. Throws EVariantError when the cast has no answer.
Variant ConvertToValueType(const TValueTypeClass& type, const Variant& value);

} // namespace kelmo
