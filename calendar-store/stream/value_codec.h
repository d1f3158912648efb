#pragma once

#include "calendar-store/core/value_types.h"
#include "calendar-store/core/variant.h"
#include "calendar-store/stream/filer.h"

namespace kelmo {

// One field value in the encoding of its column's value type (the null flag in
// front of it is the record table's). Object references are never streamed.
void WriteDataValue(TWriter& writer, const TValueTypeClass& type, const Variant& value);
// A field value in the encoding of its column's value type (a load reads its
// records through stream/record_cursor.h, which comes here for the kinds a
// calendar does not use).
Variant ReadDataValue(TReader& reader, const TValueTypeClass& type);

} // namespace kelmo
