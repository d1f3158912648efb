#pragma once

#include "calendar-store/core/record_table.h"
#include "calendar-store/stream/memory_stream.h"

namespace kelmo {

// The record table's part of the calendar stream: the header naming the value
// type of every streamed field, then the records with their IDs and, per
// field, a null flag or the value.
void SaveToStream(const TSchedulerStorageDataController& table, MemoryStream& stream);

// Replaces every record of the table by those of the stream at its position
// and leaves the position after the last record. Records without data hold
// nothing and are left out. A stream of another schema is
// refused with "Invalid stream format" before any record is read; a damaged
// one with "Stream read error". After a failure the table holds whatever was
// read: the storage restores its previous records.
void LoadFromStream(TSchedulerStorageDataController& table, MemoryStream& stream);

} // namespace kelmo
