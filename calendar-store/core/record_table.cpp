/*
 * Stores each record as a row of values in which a column takes up a slot only once it has been
 * given a value. slots_ maps columns to slots and slotItems_ maps them back, so the two must
 * change together. ids_ and stamps_ run parallel to the rows, and code that adds, drops or moves a
 * row does the same to both. Changes end in DataChanged, which raises the version and then
 * notifies the storage, or inside an update bracket leaves one notice for EndUpdate.
 */
#include "calendar-store/core/record_table.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kelmo {

TSchedulerStorageDataController::TSchedulerStorageDataController(TCustomSchedulerStorage* storage)
    : storage_(storage) {
}

int TSchedulerStorageDataController::AddSlot(int item) {
    // A slot a removed column left is null throughout and is taken over.
    auto freeSlot = std::find(slotItems_.begin(), slotItems_.end(), -1);
    if (freeSlot != slotItems_.end()) {
        *freeSlot = item;
        return slots_[item] = static_cast<int>(freeSlot - slotItems_.begin());
    }
    // Every record grows by one null value, into room for the records
    // reserved.
    const int added = static_cast<int>(slotItems_.size());
    cells_.Widen(reservedRecords_);
    slotItems_.push_back(item);
    return slots_[item] = added;
}

void TSchedulerStorageDataController::FreeSlot(int item) {
    const int slot = slots_[item];
    if (slot < 0)
        return;
    // AddSlot hands a free slot to another column without clearing it, so values left here would
    // show up in that column.
    cells_.NullSlot(slot);
    slotItems_[slot] = -1;
    slots_[item] = -1;
}

void TSchedulerStorageDataController::ForgetSlots() {
    cells_.Clear();
    reservedRecords_ = 0;
    slotItems_.clear();
    // The entries are reset rather than erased, because slots_ must keep one entry per column even
    // when there are no records.
    std::fill(slots_.begin(), slots_.end(), -1);
}

void TSchedulerStorageDataController::AddItem(const TValueTypeClass* type) {
    types_.push_back(type);
    slots_.push_back(-1);
    LayoutChanged();
}

void TSchedulerStorageDataController::RemoveItem(int item) {
    CheckItem(item);
    // The slot is freed while item still indexes slots_. Owners above item then move down by one:
    // removing column 2 turns slotItems_ {4, 2, 0} into {4, -1, 0} and then {3, -1, 0}.
    FreeSlot(item);
    types_.erase(types_.begin() + item);
    slots_.erase(slots_.begin() + item);
    for (int& owner : slotItems_) {
        if (owner > item)
            --owner;
    }
    LayoutChanged();
    DataChanged();
}

void TSchedulerStorageDataController::SetItemValueType(int item, const TValueTypeClass* type) {
    if (GetItemValueType(item) == type)
        return;
    types_[item] = type;
    FreeSlot(item);
    LayoutChanged();
    DataChanged();
}

void TSchedulerStorageDataController::SetRecordCount(int count) {
    count = std::max(count, 0);
    if (count == recordCount_)
        return;
    if (count == 0)
        ForgetSlots();
    else
        cells_.Resize(count);
    if (count < recordCount_) {
        ids_.resize(count);
        IDsChanged();
    } else {
        while (static_cast<int>(ids_.size()) < count)
            ids_.push_back(TakeNextID());
    }
    // Only added records get the new stamp; resize leaves those of the remaining records alone.
    // The value is version_ + 1 because DataChanged raises the version to it below.
    stamps_.resize(count, version_ + 1);
    recordCount_ = count;
    if (recordCount_ == 0)
        SetNextRecordID(1);
    LayoutChanged();
    DataChanged();
}

int TSchedulerStorageDataController::AppendRecord() {
    // SetRecordCount(RecordCount() + 1) without its general resizing: a load
    // appends every record.
    cells_.AppendNullRow();
    ids_.push_back(TakeNextID());
    stamps_.push_back(version_ + 1);
    ++recordCount_;
    DataChanged();
    return recordCount_ - 1;
}

void TSchedulerStorageDataController::ReserveRecords(int count) {
    count = std::max(count, 0);
    reservedRecords_ = count;
    ids_.reserve(count);
    stamps_.reserve(count);
    cells_.Reserve(count);
}

void TSchedulerStorageDataController::EndLoad(std::int64_t nextID) {
    // AppendLoadedRecord adds IDs without dropping the cached search for free ones, so this call,
    // which drops it, is needed even if the counter stays the same.
    SetNextRecordID(nextID);
    LayoutChanged();
    DataChanged();
}

TSchedulerStorageDataController::TRecordSet TSchedulerStorageDataController::TakeRecords() {
    // slots_ is copied, not moved, since the columns stay and ForgetSlots still needs an entry for
    // each. The count and the next ID are also saved here, before they are reset below.
    TRecordSet records{slots_, std::move(slotItems_), std::move(cells_), std::move(ids_),
                       std::move(stamps_), recordCount_, nextID_};
    slotItems_.clear();
    ids_.clear();
    stamps_.clear();
    recordCount_ = 0;
    ForgetSlots();
    SetNextRecordID(1);
    LayoutChanged();
    DataChanged();
    return records;
}

// The saved slots replace the current ones whole, so the table must have the same columns as when
// the records were taken.
void TSchedulerStorageDataController::RestoreRecords(TRecordSet&& records) {
    slots_ = std::move(records.itemSlots);
    slotItems_ = std::move(records.slotItems);
    cells_ = std::move(records.cells);
    ids_ = std::move(records.ids);
    stamps_ = std::move(records.stamps);
    recordCount_ = records.count;
    reservedRecords_ = 0;
    SetNextRecordID(records.nextID);
    LayoutChanged();
    DataChanged();
}

void TSchedulerStorageDataController::DeleteRecords(std::vector<int> indexes) {
    // One flag per record makes order and duplicates irrelevant, and indexes out of range are
    // skipped.
    std::vector<char> doomed(recordCount_, 0);
    bool any = false;
    for (int index : indexes) {
        if (index >= 0 && index < recordCount_) {
            doomed[index] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    cells_.EraseRows(doomed);
    int kept = 0;
    for (int r = 0; r < recordCount_; ++r) {
        if (doomed[r])
            continue;
        // Survivors move down in order: with records 1 and 3 of five deleted, 2 goes to 1, 4 goes
        // to 2 and kept ends at 3. A record already in place is not moved onto itself.
        if (kept != r) {
            ids_[kept] = std::move(ids_[r]);
            stamps_[kept] = stamps_[r];
        }
        ++kept;
    }
    ids_.resize(kept);
    stamps_.resize(kept);
    IDsChanged();
    recordCount_ = kept;
    if (recordCount_ == 0) {
        SetNextRecordID(1);
        ForgetSlots();
    }
    LayoutChanged();
    DataChanged();
}

void TSchedulerStorageDataController::FailRecordIndex() {
    throw std::out_of_range(errors::RecordIndexOutOfRange);
}

void TSchedulerStorageDataController::SetValue(int record, int item, const Variant& value) {
    CheckRecord(record);
    const TValueTypeClass* type = GetItemValueType(item);
    if (!type)
        return;
    // Converting comes before a slot is made or a value stored, so a conversion that throws leaves
    // the table as it was.
    Variant converted = ConvertToValueType(*type, value);
    // Null into a column without a slot is already there.
    if (slots_[item] >= 0 || !converted.IsNull())
        cells_.Set(record, SlotFor(item), std::move(converted));
    // Stamped before the change is reported: a view told of it looks.
    Stamp(record);
    DataChanged();
}

const Variant& TSchedulerStorageDataController::GetRecordID(int record) const {
    CheckRecord(record);
    return ids_[record];
}

void TSchedulerStorageDataController::SetRecordID(int record, Variant id) {
    CheckRecord(record);
    ids_[record] = std::move(id);
    IDsChanged();
    LayoutChanged();
}

void TSchedulerStorageDataController::SetNextRecordID(std::int64_t id) {
    nextID_ = id;
    IDsChanged();
}

Variant TSchedulerStorageDataController::TakeNextID() {
    // The counter is 64 bits wide so that it can step past the largest Integer: after 2147483647
    // is handed out it stands at 2147483648, and later calls go to TakeFreeID.
    if (nextID_ <= std::numeric_limits<std::int32_t>::max())
        return Variant(static_cast<int>(nextID_++));
    return Variant(TakeFreeID());
}

int TSchedulerStorageDataController::TakeFreeID() {
    if (!freeIDs_) {
        freeIDs_ = std::make_unique<FreeIDs>();
        for (const Variant& id : ids_) {
            if (id.IsInteger() && id.RawInteger() > 0 &&
                id.RawInteger() <= std::numeric_limits<std::int32_t>::max())
                freeIDs_->used.push_back(static_cast<std::int32_t>(id.RawInteger()));
        }
        std::sort(freeIDs_->used.begin(), freeIDs_->used.end());
    }
    // The IDs handed out since lie past the search and are never met again.
    FreeIDs& free = *freeIDs_;
    // Walks the sorted IDs and the candidate together. With {1, 2, 4} in use the first call
    // returns 3, and the next one meets 4 and returns 5. The <= also steps over duplicates.
    while (free.at < free.used.size() && free.used[free.at] <= free.next) {
        if (free.used[free.at] == free.next)
            ++free.next;
        ++free.at;
    }
    if (free.next > std::numeric_limits<std::int32_t>::max())
        SchedulerError(errors::NoRecordIDLeft);
    return static_cast<int>(free.next++);
}

void TSchedulerStorageDataController::EndUpdate() {
    if (lockCount_ == 0)
        return;
    if (--lockCount_ == 0 && pendingChange_) {
        // Cleared before the call, so that a bracket opened and closed while the storage reacts
        // does not report the same change again.
        pendingChange_ = false;
        storage_->UpdateControl(TDataChangeKind::DataChanged);
    }
}

void TSchedulerStorageDataController::DataChanged() {
    // The version rises at once even inside a bracket; only the notice waits. Stamps set to
    // version_ + 1 just before rely on this.
    ++version_;
    if (lockCount_ > 0)
        pendingChange_ = true;
    else if (storage_)
        storage_->UpdateControl(TDataChangeKind::DataChanged);
}

} // namespace kelmo
