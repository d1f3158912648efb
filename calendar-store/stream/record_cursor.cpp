#include "calendar-store/stream/record_cursor.h"

#include "calendar-store/stream/stream_error.h"

namespace kelmo {

void RecordCursor::FailRead() {
    throw StreamError(errors::StreamReadError);
}

} // namespace kelmo
