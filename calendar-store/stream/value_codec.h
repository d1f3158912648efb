#pragma once

#include "calendar-store/core/value_types.h"
#include "calendar-store/core/variant.h"
#include "calendar-store/stream/filer.h"

namespace kelmo {

// One field value in the encoding of its column's value type (the null flag in
// front of it is the record table's). Object references are never streamed.
void WriteDataValue(TWriter& writer, const TValueTypeClass& type, const Variant& value);
// The kinds a calendar does not use.
Variant ReadOtherDataValue(TReader& reader, const TValueTypeClass& type);
// The calendar's own kinds inline: a load reads millions of them.
inline Variant ReadDataValue(TReader& reader, const TValueTypeClass& type) {
    switch (type.kind) {
    case ValueTypeKind::String:
        return reader.ReadStringValue();
    case ValueTypeKind::Integer:
        return Variant::Int32(reader.ReadInteger());
    case ValueTypeKind::DateTime:
        return Variant::Date(reader.ReadDateTime());
    case ValueTypeKind::Variant:
        return reader.ReadVariant();
    default:
        return ReadOtherDataValue(reader, type);
    }
}

} // namespace kelmo
