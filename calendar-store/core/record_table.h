// The record table of a calendar store: one record per stored event, one
// column per storage field (in field order), a per-value null state, a record
// ID per record and the counter that hands out new IDs. The calendar stream
// reads and writes exactly this: columns with their value types, records with
// their IDs, and per value a null flag or the value.
#pragma once

#include "calendar-store/core/errors.h"
#include "calendar-store/core/value_rows.h"
#include "calendar-store/core/value_types.h"
#include "calendar-store/core/variant.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;

// What the table reports to its storage when an update of it ends.
enum class TDataChangeKind { DataChanged, UpdateRecord, Layout };

class TSchedulerStorageDataController {
public:
    explicit TSchedulerStorageDataController(TCustomSchedulerStorage* storage);
    TSchedulerStorageDataController(const TSchedulerStorageDataController&) = delete;
    TSchedulerStorageDataController& operator=(const TSchedulerStorageDataController&) = delete;

    TCustomSchedulerStorage* GetStorage() const { return storage_; }
    // Every record carries an ID.
    static constexpr bool UseRecordID() { return true; }

    // Columns, one per storage field in field order. A field with no value
    // type has a slot without values (it reads null and is not streamed).
    int GetItemCount() const { return static_cast<int>(types_.size()); }
    const TValueTypeClass* GetItemValueType(int item) const {
        CheckItem(item);
        return types_[item];
    }
    bool HasValues(int item) const { return GetItemValueType(item) != nullptr; }
    void AddItem(const TValueTypeClass* type);
    void RemoveItem(int item);
    // A different type discards the column's values: every record reads null.
    void SetItemValueType(int item, const TValueTypeClass* type);

    // Records.
    int RecordCount() const { return recordCount_; }
    // Grows with null records carrying IDs from the counter, or shrinks.
    void SetRecordCount(int count);
    // Appends a null record with the next ID; returns its index.
    int AppendRecord();
    // Makes room for this many records, so that a table filled record by
    // record (a load) is allocated once.
    void ReserveRecords(int count);
    // Deletes the records at these indexes (any order, duplicates allowed).
    void DeleteRecords(std::vector<int> indexes);

    Variant GetValue(int record, int item) const {
        CheckRecord(record);
        CheckItem(item);
        const int slot = slots_[item];
        return slot < 0 ? Variant::Null() : cells_.Get(record, slot);
    }
    bool IsNull(int record, int item) const {
        CheckRecord(record);
        CheckItem(item);
        const int slot = slots_[item];
        return slot < 0 || cells_.IsNull(record, slot);
    }
    // Stores the value cast to the column's type; Null makes the value null.
    void SetValue(int record, int item, const Variant& value);

    // Loading: the calendar stream reader empties the table, then appends the
    // records it reads one by one and tells nobody until EndLoad.
    // Appends a record with this ID whose values are all null; gives its
    // values, by slot, to be filled with values read in their column's type
    // for columns the reader checked.
    TValueRows::TNewRow AppendLoadedRecord(std::int32_t id) {
        cells_.AppendNullRow();
        ids_.emplace_back(static_cast<int>(id));
        stamps_.push_back(version_ + 1);
        ++recordCount_;
        return cells_.NewRow(recordCount_ - 1);
    }
    // The slot of a column's values; -1 while no record has held one.
    int LoadedSlot(int item) const { return slots_[item]; }
    // Gives a column of the last record its slot, for its first value; gives
    // that record's values back, which moved.
    TValueRows::TNewRow AddLoadedSlot(int item) {
        AddSlot(item);
        return cells_.NewRow(recordCount_ - 1);
    }
    // After the last record: the next ID to hand out, and one change.
    void EndLoad(std::int64_t nextID);

    // The records with their IDs, stamps and the ID counter, as one whole.
    struct TRecordSet {
        std::vector<int> itemSlots;
        std::vector<int> slotItems;
        TValueRows cells;
        std::vector<Variant> ids;
        std::vector<std::uint64_t> stamps;
        int count = 0;
        std::int64_t nextID = 1;
    };
    // Takes the records out, leaving the table empty: a load stands in for
    // them without copying them.
    TRecordSet TakeRecords();
    // Puts back records taken out (after a failed load), instead of those
    // the table holds now.
    void RestoreRecords(TRecordSet&& records);

    // Record IDs. A negative index raises "RecordIndex out of range".
    const Variant& GetRecordID(int record) const;
    void SetRecordID(int record, Variant id);
    // The next ID to hand out: 1 at first and whenever the table becomes
    // empty. IDs are Integers in the calendar stream: once the counter has
    // passed the largest one, each new record gets the lowest positive ID
    // that no record holds.
    std::int64_t NextRecordID() const { return nextID_; }
    void SetNextRecordID(std::int64_t id);

    // Update bracket: changes made inside it are reported once, when the
    // outermost bracket ends; changes outside any bracket at once.
    void BeginUpdate() { ++lockCount_; }
    void EndUpdate();
    int LockCount() const { return lockCount_; }
    // Rises with every change of the records or columns.
    std::uint64_t Version() const { return version_; }
    // The Version() at which the record's values last changed (or it was made).
    std::uint64_t RecordStamp(int record) const {
        CheckRecord(record);
        return stamps_[record];
    }
    // Rises with every change other than of single records' values and new
    // records: columns, record IDs, deleted records, a load. A view that keeps
    // copies of events can follow a change of single records by their stamps;
    // after any other change it lists again.
    std::uint64_t LayoutVersion() const { return layoutVersion_; }

private:
    void CheckRecord(int record) const {
        if (record < 0 || record >= recordCount_)
            FailRecordIndex();
    }
    [[noreturn]] static void FailRecordIndex();
    void CheckItem(int item) const { CheckIndex(item, types_.size()); }
    void DataChanged();
    // The values of the record change now.
    void Stamp(int record) { stamps_[record] = version_ + 1; }
    void LayoutChanged() { ++layoutVersion_; }
    // The slot of a column's values in every record, made when the column is
    // first given a value.
    int SlotFor(int item) {
        const int slot = slots_[item];
        return slot >= 0 ? slot : AddSlot(item);
    }
    int AddSlot(int item);
    // Gives up a column's slot; its values become null.
    void FreeSlot(int item);
    // An empty table starts over with no slots.
    void ForgetSlots();
    Variant TakeNextID();
    int TakeFreeID();
    // The IDs changed otherwise than by a new record.
    void IDsChanged() { freeIDs_.reset(); }

    // The search for free IDs once the counter is spent: the positive IDs in
    // use, sorted, and where the search stands.
    struct FreeIDs {
        std::vector<std::int32_t> used;
        std::size_t at = 0;
        std::int64_t next = 1;
    };

    TCustomSchedulerStorage* storage_;
    // Value types by column.
    std::vector<const TValueTypeClass*> types_;
    // The values record by record (one record's values lie together, so that
    // reading one event touches little memory), one slot per column that has
    // held a value since the table was last empty: the many columns a
    // calendar never fills cost nothing per record.
    std::vector<int> slots_;     // by column: its slot, or -1
    std::vector<int> slotItems_; // by slot: its column, or -1 when free
    TValueRows cells_;
    std::vector<Variant> ids_;
    std::vector<std::uint64_t> stamps_; // by record
    int recordCount_ = 0;
    // Records the table makes room for in every slot it adds.
    int reservedRecords_ = 0;
    std::int64_t nextID_ = 1;
    std::unique_ptr<FreeIDs> freeIDs_;
    int lockCount_ = 0;
    bool pendingChange_ = false;
    std::uint64_t version_ = 0;
    std::uint64_t layoutVersion_ = 0;
};

} // namespace kelmo
