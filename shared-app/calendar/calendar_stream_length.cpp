/*
 * Finds the end of a calendar stream by reading it value by value, without building events. The
 * first string decides whether there is a stream at all; after that, WalkStream reads the field
 * types, then the records, and the position reached is the length.
 */
#include "shared-app/calendar/calendar_stream_length.h"

#include "calendar-store/core/value_types.h"
#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "calendar-store/stream/value_codec.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {
namespace {

constexpr std::string_view kHeader = "DataController1";

// Walks the header and the records; throws StreamError where the bytes stop
// making sense.
std::size_t WalkStream(MemoryStream& stream, TReader& reader) {
    const std::int32_t fieldCount = reader.ReadInteger();
    if (fieldCount < 0)
        throw StreamError(errors::InvalidStreamFormat);
    std::vector<const TValueTypeClass*> types;
    for (std::int32_t field = 0; field < fieldCount; ++field) {
        // The class name is the only clue to how a field's values are stored, so an unknown one
        // ends the walk: the values could not be stepped over.
        const TValueTypeClass* type = FindValueTypeByClassName(reader.ReadString());
        if (!type)
            throw StreamError(errors::InvalidStreamFormat);
        types.push_back(type);
    }
    const std::int32_t records = reader.ReadInteger();
    if (records < 0)
        throw StreamError(errors::StreamReadError);
    for (std::int32_t record = 0; record < records; ++record) {
        if (reader.ReadBoolean())
            continue; // a record without data is this one byte
        // Read only to move past it; the value plays no part in the length.
        reader.ReadInteger();
        for (const TValueTypeClass* type : types) {
            // A true flag stands for a field without a stored value. With two fields flagged true
            // and false, only the second has a value to read, by its own type.
            if (!reader.ReadBoolean())
                ReadDataValue(reader, *type);
        }
    }
    return stream.Position();
}

} // namespace

std::size_t CalendarStreamLength(std::string_view bytes) {
    MemoryStream stream(MemoryStream::Borrowed{bytes});
    TReader reader(stream);
    try {
        if (reader.ReadString() != kHeader)
            return 0;
    } catch (const StreamError&) {
        return 0;
    }
    try {
        return WalkStream(stream, reader);
    } catch (const StreamError&) {
        return bytes.size();
    }
}

} // namespace kelmo
