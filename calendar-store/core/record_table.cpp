#include "core/record_table.h"

#include <algorithm>
#include <stdexcept>

#include "core/errors.h"
#include "core/storage.h"

namespace kelmo {

namespace {
const Variant kNull = Variant::Null();
}

TSchedulerStorageDataController::TSchedulerStorageDataController(TCustomSchedulerStorage* storage)
    : storage_(storage) {}

void TSchedulerStorageDataController::AddItem(const TValueTypeClass* type) {
    Column column;
    column.type = type;
    if (type)
        column.values.assign(recordCount_, kNull);
    columns_.push_back(std::move(column));
}

void TSchedulerStorageDataController::RemoveItem(int item) {
    columns_.erase(columns_.begin() + item);
    DataChanged();
}

void TSchedulerStorageDataController::SetItemValueType(int item, const TValueTypeClass* type) {
    Column& column = columns_[item];
    if (column.type == type)
        return;
    column.type = type;
    column.values.clear();
    if (type)
        column.values.assign(recordCount_, kNull);
    DataChanged();
}

void TSchedulerStorageDataController::SetRecordCount(int count) {
    count = std::max(count, 0);
    if (count == recordCount_)
        return;
    for (Column& column : columns_) {
        if (column.type)
            column.values.resize(count, kNull);
    }
    if (count < recordCount_) {
        ids_.resize(count);
    } else {
        ids_.reserve(count);
        while (static_cast<int>(ids_.size()) < count)
            ids_.push_back(Variant(nextID_++));
    }
    recordCount_ = count;
    if (recordCount_ == 0)
        nextID_ = 1;
    DataChanged();
}

int TSchedulerStorageDataController::AppendRecord() {
    SetRecordCount(recordCount_ + 1);
    return recordCount_ - 1;
}

void TSchedulerStorageDataController::DeleteRecords(std::vector<int> indexes) {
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
    auto compact = [&doomed](std::vector<Variant>& values) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!doomed[i])
                values[kept++] = std::move(values[i]);
        }
        values.resize(kept);
    };
    for (Column& column : columns_) {
        if (column.type)
            compact(column.values);
    }
    compact(ids_);
    recordCount_ = static_cast<int>(ids_.size());
    if (recordCount_ == 0)
        nextID_ = 1;
    DataChanged();
}

void TSchedulerStorageDataController::CheckRecord(int record) const {
    if (record < 0 || record >= recordCount_)
        throw std::out_of_range(errors::RecordIndexOutOfRange);
}

const Variant& TSchedulerStorageDataController::GetValue(int record, int item) const {
    CheckRecord(record);
    const Column& column = columns_[item];
    return column.type ? column.values[record] : kNull;
}

void TSchedulerStorageDataController::SetValue(int record, int item, const Variant& value) {
    CheckRecord(record);
    Column& column = columns_[item];
    if (!column.type)
        return;
    column.values[record] = ConvertToValueType(*column.type, value);
    DataChanged();
}

const Variant& TSchedulerStorageDataController::GetRecordID(int record) const {
    CheckRecord(record);
    return ids_[record];
}

void TSchedulerStorageDataController::SetRecordID(int record, Variant id) {
    CheckRecord(record);
    ids_[record] = std::move(id);
}

void TSchedulerStorageDataController::EndUpdate() {
    if (lockCount_ == 0)
        return;
    if (--lockCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        storage_->UpdateControl(TDataChangeKind::DataChanged);
    }
}

void TSchedulerStorageDataController::DataChanged() {
    if (lockCount_ > 0)
        pendingChange_ = true;
    else if (storage_)
        storage_->UpdateControl(TDataChangeKind::DataChanged);
}

} // namespace kelmo
