/*
 * Hands a failed cursor read's position back to the stream before raising the read error.
 */
#include "calendar-store/stream/record_cursor.h"

#include "calendar-store/stream/stream_error.h"

namespace kelmo {

void RecordCursor::FailRead(TReader& reader, std::size_t position) {
    reader.Stream().Seek(position);
    throw StreamError(errors::StreamReadError);
}

} // namespace kelmo
