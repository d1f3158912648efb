#include "core/record_table.h"

#include "core/errors.h"
#include "core/storage.h"

#include <algorithm>
#include <stdexcept>

namespace kelmo {

namespace {
const Variant kNull = Variant::Null();
}

TSchedulerStorageDataController::TSchedulerStorageDataController(TCustomSchedulerStorage* storage)
    : storage_(storage) {
}

void TSchedulerStorageDataController::Relayout(const std::vector<int>& from) {
    const std::size_t oldWidth = types_.size();
    const std::size_t newWidth = from.size();
    std::vector<Variant> cells(recordCount_ * newWidth, kNull);
    for (int r = 0; r < recordCount_; ++r) {
        for (std::size_t c = 0; c < newWidth; ++c) {
            if (from[c] >= 0)
                cells[r * newWidth + c] = std::move(cells_[r * oldWidth + from[c]]);
        }
    }
    cells_.swap(cells);
}

void TSchedulerStorageDataController::AddItem(const TValueTypeClass* type) {
    std::vector<int> from(types_.size() + 1);
    for (std::size_t c = 0; c < types_.size(); ++c)
        from[c] = static_cast<int>(c);
    from.back() = -1;
    Relayout(from);
    types_.push_back(type);
}

void TSchedulerStorageDataController::RemoveItem(int item) {
    std::vector<int> from;
    for (int c = 0; c < GetItemCount(); ++c) {
        if (c != item)
            from.push_back(c);
    }
    Relayout(from);
    types_.erase(types_.begin() + item);
    DataChanged();
}

void TSchedulerStorageDataController::SetItemValueType(int item, const TValueTypeClass* type) {
    if (types_[item] == type)
        return;
    types_[item] = type;
    for (int r = 0; r < recordCount_; ++r)
        Cell(r, item) = kNull;
    DataChanged();
}

void TSchedulerStorageDataController::SetRecordCount(int count) {
    count = std::max(count, 0);
    if (count == recordCount_)
        return;
    cells_.resize(static_cast<std::size_t>(count) * types_.size(), kNull);
    if (count < recordCount_) {
        ids_.resize(count);
    } else {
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
    const std::size_t width = types_.size();
    int kept = 0;
    for (int r = 0; r < recordCount_; ++r) {
        if (doomed[r])
            continue;
        if (kept != r) {
            std::move(cells_.begin() + r * width, cells_.begin() + (r + 1) * width,
                      cells_.begin() + kept * width);
            ids_[kept] = std::move(ids_[r]);
        }
        ++kept;
    }
    cells_.resize(kept * width);
    ids_.resize(kept);
    recordCount_ = kept;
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
    return cells_[record * types_.size() + item];
}

void TSchedulerStorageDataController::SetValue(int record, int item, const Variant& value) {
    CheckRecord(record);
    const TValueTypeClass* type = types_[item];
    if (!type)
        return;
    Cell(record, item) = ConvertToValueType(*type, value);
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
    ++version_;
    if (lockCount_ > 0)
        pendingChange_ = true;
    else if (storage_)
        storage_->UpdateControl(TDataChangeKind::DataChanged);
}

} // namespace kelmo
