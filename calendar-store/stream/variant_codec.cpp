/*
 * Writes a Variant as a tag byte followed by what that tag calls for, and reads it back by
 * switching on the tag. An array is its tag, a tagged element count and then the elements in the
 * same form, so both directions recurse and carry the nesting depth along. Integers are tagged by
 * their value and not by their Variant type, so they may come back in another integer type. What
 * cannot be written or read ends in a StreamError.
 */
#include "calendar-store/stream/variant_codec.h"

#include "calendar-store/core/variant.h"
#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/stream_error.h"

#include <limits>

namespace kelmo {
namespace {

// Both bounds are inclusive, and the limits of the narrower type widen to 64 bits for the
// comparison, so nothing is cut off before the test.
template <class T> bool Fits(std::int64_t value) {
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// Being noreturn, it can end a function that must return a value, as in ReadVariantAt.
[[noreturn]] void ReadError() {
    throw StreamError(errors::StreamReadError);
}

} // namespace

void TWriter::WriteVariant(const Variant& value) {
    WriteVariantAt(value, 0);
}

// Takes the narrowest signed form that holds the value: 127 goes out as Int8, 128 as Int16, 40000
// as Int32 and 3000000000 as Int64. A UInt8 of 200 therefore comes back as an Int16. Array counts
// are written this way too.
void TWriter::WriteTaggedInteger(std::int64_t value) {
    if (Fits<std::int8_t>(value)) {
        WriteByte(static_cast<std::uint8_t>(VariantTag::Int8));
        WriteShortInt(static_cast<std::int8_t>(value));
    } else if (Fits<std::int16_t>(value)) {
        WriteByte(static_cast<std::uint8_t>(VariantTag::Int16));
        WriteSmallInt(static_cast<std::int16_t>(value));
    } else if (Fits<std::int32_t>(value)) {
        WriteByte(static_cast<std::uint8_t>(VariantTag::Int32));
        WriteInteger(static_cast<std::int32_t>(value));
    } else {
        WriteByte(static_cast<std::uint8_t>(VariantTag::Int64));
        WriteLargeInt(value);
    }
}

// The depth is the number of arrays around this value, 0 for the outermost.
void TWriter::WriteVariantAt(const Variant& value, int depth) {
    const auto tag = [this](VariantTag t) { WriteByte(static_cast<std::uint8_t>(t)); };
    switch (value.Type()) {
    case VarType::Empty:
        tag(VariantTag::Empty);
        return;
    case VarType::Null:
        tag(VariantTag::Null);
        return;
    case VarType::Int8:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
    case VarType::UInt8:
    case VarType::UInt16:
    case VarType::UInt32:
        WriteTaggedInteger(value.RawInteger());
        return;
    case VarType::Single:
        tag(VariantTag::Single);
        WriteSingle(value.RawSingle());
        return;
    case VarType::Double:
        tag(VariantTag::Float);
        WriteFloat(value.RawDouble());
        return;
    case VarType::Currency:
        tag(VariantTag::Currency);
        WriteCurrency(value.RawCurrency());
        return;
    case VarType::Date:
        tag(VariantTag::Date);
        WriteDateTime(value.RawDouble());
        return;
    // The tag alone carries the value; no byte follows it.
    case VarType::Boolean:
        tag(value.RawBoolean() ? VariantTag::True : VariantTag::False);
        return;
    case VarType::WideString:
        tag(VariantTag::WideString);
        WriteWideString(value.WideStringRef());
        return;
    case VarType::String: {
        const std::string_view text = value.StringView();
        // 255 is the largest size that fits the single length byte of a ShortString; a text of 256
        // bytes or more needs the String form.
        if (text.size() <= 255) {
            tag(VariantTag::ShortString);
            WriteByte(static_cast<std::uint8_t>(text.size()));
            WriteBytes(text.data(), text.size());
        } else {
            tag(VariantTag::String);
            WriteString(text);
        }
        return;
    }
    case VarType::Array: {
        // Arrays may stand at depths 0 to kMaxVariantNesting - 1, the same bound ReadVariantAt
        // keeps, so nothing is written that would be refused for its nesting when read. The test
        // comes before the tag, so a refused array adds no bytes of its own.
        if (depth >= kMaxVariantNesting)
            throw StreamError(errors::StreamWriteError);
        const VariantArray& elements = value.ArrayRef();
        tag(VariantTag::Array);
        WriteTaggedInteger(static_cast<std::int64_t>(elements.size()));
        for (const Variant& element : elements)
            WriteVariantAt(element, depth + 1);
        return;
    }
    }
    throw StreamError(errors::StreamWriteError);
}

Variant TReader::ReadVariant() {
    return ReadVariantAt(0, 0);
}

// owed counts the elements that the surrounding arrays still have to read after this value, each
// of which needs at least one byte of the stream.
Variant TReader::ReadVariantAt(int depth, std::size_t owed) {
    // VariantTag has a fixed underlying type, so casting any byte to it is well defined; a byte
    // without a case, such as 7, leaves the switch and ends in ReadError.
    switch (static_cast<VariantTag>(ReadByte())) {
    case VariantTag::Null:
        return Variant::Null();
    case VariantTag::Array: {
        if (depth >= kMaxVariantNesting)
            ReadError();
        std::int64_t count;
        switch (static_cast<VariantTag>(ReadByte())) {
        case VariantTag::Int8:
            count = ReadShortInt();
            break;
        case VariantTag::Int16:
            count = ReadSmallInt();
            break;
        case VariantTag::Int32:
            count = ReadInteger();
            break;
        default:
            count = ReadLargeInt();
            break;
        }
        // Every element takes at least its tag byte, besides the bytes owed
        // to the arrays around this one: so the room made for the elements
        // of all the arrays being read never exceeds the bytes left.
        const std::size_t left = stream_.Remaining();
        // The order matters: a negative count is refused before the cast to unsigned would make it
        // huge, and owed is compared with left before the subtraction could wrap. With 10 bytes
        // left and 2 owed, a count of 8 passes and 9 fails.
        if (count < 0 || owed > left || static_cast<std::uint64_t>(count) > left - owed)
            ReadError();
        VariantArray elements;
        elements.reserve(static_cast<std::size_t>(count));
        // In an array of 3 with nothing owed, the elements are read with 2, 1 and 0 owed. If the
        // first is itself an array of 4, its first element is read with 2 + 3 = 5 owed.
        for (std::int64_t i = 0; i < count; ++i)
            elements.push_back(
                ReadVariantAt(depth + 1, owed + static_cast<std::size_t>(count - 1 - i)));
        return Variant(std::move(elements));
    }
    case VariantTag::Int8:
        return Variant::Int8(ReadShortInt());
    case VariantTag::Int16:
        return Variant::Int16(ReadSmallInt());
    case VariantTag::Int32:
        return Variant::Int32(ReadInteger());
    case VariantTag::Float:
        return Variant(ReadFloat());
    case VariantTag::ShortString:
        return ReadStringValue(ReadByte());
    case VariantTag::False:
        return Variant(false);
    case VariantTag::True:
        return Variant(true);
    case VariantTag::String:
        return ReadStringValue();
    case VariantTag::Empty:
        return Variant();
    case VariantTag::Single:
        return Variant(ReadSingle());
    case VariantTag::Currency:
        return Variant::Currency(ReadCurrency());
    case VariantTag::Date:
        return Variant::Date(ReadDateTime());
    case VariantTag::WideString:
        return Variant(ReadWideString());
    case VariantTag::Int64:
        return Variant::Int64(ReadLargeInt());
    }
    ReadError();
}

} // namespace kelmo
