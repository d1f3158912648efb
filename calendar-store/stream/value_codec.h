#pragma once

#include "core/value_types.h"
#include "core/variant.h"
#include "stream/filer.h"

namespace kelmo {

// One field value in the encoding of its column's value type (the null flag in
// front of it is the record table's). Object references are never streamed.
void WriteDataValue(TWriter& writer, const TValueTypeClass& type, const Variant& value);
Variant ReadDataValue(TReader& reader, const TValueTypeClass& type);

} // namespace kelmo
