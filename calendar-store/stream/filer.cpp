/*
 * Holds the primitive readers and writers that the header leaves out of line. Singles and doubles
 * travel as the bit pattern of an integer, the extended Float in its ten-byte form, and texts as
 * an Integer count followed by their units. Counts are checked in both directions: against the
 * remaining bytes on reading, against the Integer range on writing.
 */
#include "calendar-store/stream/filer.h"

#include "calendar-store/core/variant.h"
#include "calendar-store/stream/extended_float.h"
#include "calendar-store/stream/stream_error.h"
#include "calendar-store/stream/string_pool.h"

#include <bit>
#include <limits>

namespace kelmo {
namespace {

// Checked before the cast, which would turn 2^31 into a negative count that the reader refuses.
std::int32_t WritableCount(std::size_t count) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw StreamError(errors::StreamWriteError);
    return static_cast<std::int32_t>(count);
}

} // namespace

float TReader::ReadSingle() {
    return std::bit_cast<float>(ReadCardinal());
}

double TReader::ReadFloat() {
    ExtendedBytes bytes;
    stream_.Read(bytes.data(), bytes.size());
    return ExtendedToDouble(bytes);
}

std::string TReader::ReadString() {
    const std::size_t count = CheckedCount(ReadInteger(), 1);
    return std::string(reinterpret_cast<const char*>(stream_.Take(count)), count);
}

std::u16string TReader::ReadWideString() {
    const std::size_t count = CheckedCount(ReadInteger(), 2);
    const std::uint8_t* at = stream_.Take(count * 2);
    std::u16string text(count, u'\0');
    // Low byte first whatever the machine: the bytes AC 20 give 0x20AC.
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
    return text;
}

void TReader::FailRead() {
    throw StreamError(errors::StreamReadError);
}

void TWriter::WriteSingle(float value) {
    WriteCardinal(std::bit_cast<std::uint32_t>(value));
}

void TWriter::WriteDouble(double value) {
    WriteLittle(std::bit_cast<std::uint64_t>(value), 8);
}

void TWriter::WriteFloat(double value) {
    const ExtendedBytes bytes = DoubleToExtended(value);
    stream_.Write(bytes.data(), bytes.size());
}

void TWriter::WriteString(std::string_view value) {
    WriteInteger(WritableCount(value.size()));
    stream_.Write(value.data(), value.size());
}

void TWriter::WriteWideString(const std::u16string& value) {
    // Counts 16-bit units, not bytes: a surrogate pair adds 2, and the reader doubles the count to
    // get the bytes.
    WriteInteger(WritableCount(value.size()));
    for (char16_t unit : value)
        WriteWord(static_cast<std::uint16_t>(unit));
}

} // namespace kelmo
