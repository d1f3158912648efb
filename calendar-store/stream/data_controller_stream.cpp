#include "calendar-store/stream/data_controller_stream.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/stream/filer.h"
#include "calendar-store/stream/record_cursor.h"
#include "calendar-store/stream/stream_error.h"
#include "calendar-store/stream/string_pool.h"
#include "calendar-store/stream/value_codec.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace kelmo {
namespace {

constexpr std::string_view kHeader = "DataController1";

// The columns that are streamed, in field order: every column with a value
// type.
std::vector<int> StreamedItems(const TSchedulerStorageDataController& table) {
    std::vector<int> items;
    for (int item = 0; item < table.GetItemCount(); ++item) {
        if (table.HasValues(item))
            items.push_back(item);
    }
    return items;
}

std::int32_t RecordIDOf(const Variant& id) {
    try {
        return static_cast<std::int32_t>(id.IsInteger() ? id.RawInteger() : id.ToInt64());
    } catch (const EVariantError&) {
        throw StreamError(errors::StreamWriteError);
    }
}

[[noreturn]] void InvalidFormat() {
    throw StreamError(errors::InvalidStreamFormat);
}
[[noreturn]] void ReadError() {
    throw StreamError(errors::StreamReadError);
}

// The next ID after a load: past the record count and past every loaded ID
// (past the largest Integer, the table reuses free IDs).
std::int64_t NextIDAfterLoad(std::int64_t recordCount, std::int64_t largestID) {
    return std::max(recordCount + 1, largestID + 1);
}

// What the value loop reads for every value, in one place; the slot is kept
// here as well as in the table.
struct Column {
    const TValueTypeClass* type;
    int item;
    int slot;
};

// Reads a record with data from its ID on, into a new row; gives back the
// cursor after it. The cursor is this function's own copy, so that its
// position stays in a register through the value loop; on a failure the
// stream is left where the reading stopped. recordsLeft counts this record.
RecordCursor ReadRecord(RecordCursor cursor, TSchedulerStorageDataController& table,
                        StringPool& pool, std::vector<Column>& columns, std::size_t recordsLeft,
                        std::int64_t& largestID) {
    try {
        const int row = table.RecordCount();
        // The first row makes the slots of the columns it fills; the rows are
        // then allocated at that width, once, for as many records with data
        // as the bytes left can hold.
        if (row == 1) {
            // After its no-data byte, a record with data takes its ID and a
            // null flag per field.
            const std::size_t smallestData = 4 + columns.size();
            const std::size_t rowsLeft = std::min(recordsLeft, cursor.Remaining() / smallestData);
            table.ReserveRecords(static_cast<int>(row + rowsLeft));
        }
        const std::int32_t id = cursor.ReadInteger();
        TValueRows::TNewRow values = table.AppendLoadedRecord(id);
        largestID = std::max<std::int64_t>(largestID, id);
        for (Column& column : columns) {
            if (cursor.ReadBoolean())
                continue;
            pool.SetColumn(static_cast<std::size_t>(&column - columns.data()));
            Variant value = cursor.ReadValue(*column.type);
            if (column.slot < 0) {
                if (value.IsNull())
                    continue;
                values = table.AddLoadedSlot(column.item);
                column.slot = table.LoadedSlot(column.item);
            }
            values.Fill(column.slot, std::move(value));
        }
    } catch (...) {
        cursor.Sync();
        throw;
    }
    return cursor;
}

// Replaces the table's records by those of the stream.
void ReadRecords(TSchedulerStorageDataController& table, TReader& reader, StringPool& pool,
                 const std::vector<int>& items) {
    table.SetRecordCount(0);
    RecordCursor cursor(reader, pool);
    const std::int32_t records = cursor.ReadInteger();
    // Every record takes at least its no-data byte.
    if (records < 0 || static_cast<std::size_t>(records) > cursor.Remaining()) {
        cursor.Sync();
        ReadError();
    }
    std::vector<Column> columns;
    for (int item : items)
        columns.push_back({table.GetItemValueType(item), item, table.LoadedSlot(item)});

    std::int64_t largestID = std::numeric_limits<std::int64_t>::min();
    // What was read counts, also when the rest fails.
    struct EndLoad {
        TSchedulerStorageDataController& table;
        const std::int64_t& largestID;
        ~EndLoad() { table.EndLoad(NextIDAfterLoad(table.RecordCount(), largestID)); }
    } endLoad{table, largestID};
    for (int record = 0; record < records; ++record) {
        // A record without data holds neither values nor an ID, and no writer
        // makes one. Kept, each of its single bytes would cost a row and an
        // event: it is left out.
        if (cursor.ReadBoolean())
            continue;
        cursor = ReadRecord(cursor, table, pool, columns,
                            static_cast<std::size_t>(records - record), largestID);
    }
    cursor.Sync();
}

} // namespace

void SaveToStream(const TSchedulerStorageDataController& table, MemoryStream& stream) {
    TWriter writer(stream);
    const std::vector<int> items = StreamedItems(table);
    writer.WriteString(kHeader);
    writer.WriteInteger(static_cast<std::int32_t>(items.size()));
    for (int item : items)
        writer.WriteString(table.GetItemValueType(item)->className);

    const int records = table.RecordCount();
    writer.WriteInteger(records);
    for (int record = 0; record < records; ++record) {
        writer.WriteBoolean(false);
        writer.WriteInteger(RecordIDOf(table.GetRecordID(record)));
        for (int item : items) {
            const Variant& value = table.GetValue(record, item);
            writer.WriteBoolean(value.IsNull());
            if (!value.IsNull())
                WriteDataValue(writer, *table.GetItemValueType(item), value);
        }
    }
}

void LoadFromStream(TSchedulerStorageDataController& table, MemoryStream& stream) {
    const std::vector<int> items = StreamedItems(table);
    auto pool = std::make_unique<StringPool>(items.size(), stream.Remaining());
    TReader reader(stream, *pool);
    if (reader.ReadString() != kHeader)
        InvalidFormat();
    if (reader.ReadInteger() != static_cast<std::int32_t>(items.size()))
        InvalidFormat();
    for (int item : items) {
        if (reader.ReadString() != table.GetItemValueType(item)->className)
            InvalidFormat();
    }

    // The table's update bracket is closed on every path; a failure to close
    // it must not hide the failure that stopped the load.
    table.BeginUpdate();
    try {
        ReadRecords(table, reader, *pool, items);
    } catch (...) {
        try {
            table.EndUpdate();
        } catch (...) {
        }
        throw;
    }
    table.EndUpdate();
}

} // namespace kelmo
