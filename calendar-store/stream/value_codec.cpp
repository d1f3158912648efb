/*
 * Moves one field value between a Variant and the stream, with the kind of the column's value type
 * choosing the encoding. The kind itself is not written, so a value must be read with the kind it
 * was written with, or the bytes are taken for something else. Writing first brings the value to
 * the form of the kind, and reading builds a Variant whose type follows from the kind. A few kinds
 * go through the tagged variant format instead, which records the type of the value held.
 */
#include "calendar-store/stream/value_codec.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/stream/stream_error.h"

namespace kelmo {

void WriteDataValue(TWriter& writer, const TValueTypeClass& type, const Variant& value) {
    switch (type.kind) {
    case ValueTypeKind::String:
        // Not through ?: — that would copy the held text.
        if (value.IsString())
            writer.WriteString(value.StringView());
        else
            writer.WriteString(value.ToString());
        return;
    case ValueTypeKind::WideString:
        if (value.IsWideString())
            writer.WriteWideString(value.WideStringRef());
        else
            writer.WriteWideString(value.ToWideString());
        return;
    case ValueTypeKind::Smallint:
        writer.WriteSmallInt(static_cast<std::int16_t>(value.ToInt64()));
        return;
    case ValueTypeKind::Integer:
        writer.WriteInteger(static_cast<std::int32_t>(value.ToInt64()));
        return;
    case ValueTypeKind::Word:
        writer.WriteWord(static_cast<std::uint16_t>(value.ToInt64()));
        return;
    case ValueTypeKind::Boolean:
        writer.WriteBoolean(value.ToBool());
        return;
    case ValueTypeKind::Float:
        writer.WriteFloat(value.ToDouble());
        return;
    // RawCurrency is taken from a value already converted to the currency type, so a number or
    // text held in such a column is written in the same form as a currency value.
    case ValueTypeKind::Currency:
        writer.WriteCurrency(ConvertToValueType(TCurrencyValueType, value).RawCurrency());
        return;
    case ValueTypeKind::DateTime:
        writer.WriteDateTime(value.ToDouble());
        return;
    case ValueTypeKind::LargeInt:
        writer.WriteLargeInt(value.ToInt64());
        return;
    // Nothing is written here, and ReadDataValue answers Null for this kind without reading a
    // byte, so the two sides stay in step.
    case ValueTypeKind::Object:
        return;
    case ValueTypeKind::FMTBcd:
    case ValueTypeKind::SQLTimeStamp:
    case ValueTypeKind::Variant:
        writer.WriteVariant(value);
        return;
    }
}

Variant ReadDataValue(TReader& reader, const TValueTypeClass& type) {
    switch (type.kind) {
    case ValueTypeKind::String:
        return reader.ReadStringValue();
    case ValueTypeKind::Integer:
        return Variant::Int32(reader.ReadInteger());
    case ValueTypeKind::DateTime:
        return Variant::Date(reader.ReadDateTime());
    case ValueTypeKind::Variant:
        return reader.ReadVariant();
    case ValueTypeKind::WideString:
        return Variant(reader.ReadWideString());
    case ValueTypeKind::Smallint:
        return Variant::Int16(reader.ReadSmallInt());
    case ValueTypeKind::Word:
        return Variant::UInt16(reader.ReadWord());
    case ValueTypeKind::Boolean:
        return Variant(reader.ReadBoolean());
    case ValueTypeKind::Float:
        return Variant(reader.ReadFloat());
    case ValueTypeKind::Currency:
        return Variant::Currency(reader.ReadCurrency());
    case ValueTypeKind::LargeInt:
        return Variant::Int64(reader.ReadLargeInt());
    case ValueTypeKind::Object:
        return Variant::Null();
    // The tagged value comes back in the type it was written with, so it still has to be converted
    // to the column's own type. A failed conversion is turned into a StreamError, which lets a
    // caller treat it like other unreadable data.
    case ValueTypeKind::FMTBcd:
    case ValueTypeKind::SQLTimeStamp:
        try {
            return ConvertToValueType(type, reader.ReadVariant());
        } catch (const EVariantError&) {
            // A value that has no such form cannot come from a writer.
            throw StreamError(errors::StreamReadError);
        }
    }
    // Each case above returns or throws, so this is reached only by a kind that is none of them.
    throw StreamError(errors::StreamReadError);
}

} // namespace kelmo
