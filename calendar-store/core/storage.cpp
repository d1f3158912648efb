#include "core/storage.h"

#include <algorithm>

#include "core/errors.h"

namespace kelmo {

namespace {
const SystemClock kSystemClock;
constexpr int kDetachedRecord = -2147483647;
} // namespace

TCustomSchedulerStorage::TCustomSchedulerStorage(const ISchedulerClock* clock,
                                                 ISchedulerTimerService* timers)
    : clock_(clock ? clock : &kSystemClock), timers_(timers) {
    // Nothing refreshes or notifies while the parts are built.
    refreshing_ = true;
    fields_ = CreateFields();
    customFields_ = CreateFields();
    dataController_ = std::make_unique<TSchedulerStorageDataController>(this);
    CreateDefaultFields();
    refreshing_ = false;
}

TCustomSchedulerStorage::~TCustomSchedulerStorage() {
    destroying_ = true;
    SendNotification(true);
    customFields_->Clear();
    fields_->Clear();
}

std::unique_ptr<TSchedulerStorageFields> TCustomSchedulerStorage::CreateFields() {
    return std::make_unique<TSchedulerStorageFields>(this);
}

void TCustomSchedulerStorage::AddInternalField(TCustomSchedulerStorageField*& field,
                                               const TValueTypeClass& type) {
    field = static_cast<TSchedulerStorageFields&>(*fields_).Add();
    field->SetValueTypeClass(&type);
}

void TCustomSchedulerStorage::CreateDefaultFields() {
    AddInternalField(caption_, TStringValueType);
    AddInternalField(eventType_, TIntegerValueType);
    AddInternalField(finish_, TDateTimeValueType);
    AddInternalField(labelColor_, TIntegerValueType);
    AddInternalField(location_, TStringValueType);
    AddInternalField(message_, TStringValueType);
    AddInternalField(options_, TIntegerValueType);
    AddInternalField(parentID_, TIntegerValueType);
    AddInternalField(recurrenceIndex_, TIntegerValueType);
    AddInternalField(recurrenceInfo_, TVariantValueType);
    AddInternalField(reminderDate_, TDateTimeValueType);
    AddInternalField(reminderMinutesBeforeStart_, TIntegerValueType);
    AddInternalField(resourceID_, TVariantValueType);
    AddInternalField(start_, TDateTimeValueType);
    AddInternalField(state_, TIntegerValueType);
    AddInternalField(actualFinish_, TIntegerValueType);
    AddInternalField(actualStart_, TIntegerValueType);
}

TCustomSchedulerStorageField* TCustomSchedulerStorage::GetFieldByName(
    const std::string& name) const {
    return customFields_->FindFieldByName(name);
}

void TCustomSchedulerStorage::ItemAdded(TCustomSchedulerStorageField* field) {
    if (std::find(items_.begin(), items_.end(), field) != items_.end())
        return;
    items_.push_back(field);
    field->SetIndex(static_cast<int>(items_.size()) - 1);
    dataController_->AddItem(nullptr);
    UpdateItemIndexes();
    LayoutChanged();
}

void TCustomSchedulerStorage::ItemRemoved(TCustomSchedulerStorageField* field) {
    auto it = std::find(items_.begin(), items_.end(), field);
    if (it == items_.end())
        return;
    const int index = static_cast<int>(it - items_.begin());
    items_.erase(it);
    field->SetIndex(-1);
    dataController_->RemoveItem(index);
    UpdateItemIndexes();
    LayoutChanged();
}

void TCustomSchedulerStorage::UpdateItemIndexes() {
    for (std::size_t i = 0; i < items_.size(); ++i)
        items_[i]->SetIndex(static_cast<int>(i));
    SendNotification(false);
}

Variant TCustomSchedulerStorage::GetValue(int recordIndex, int itemIndex) const {
    if (recordIndex == kDetachedRecord)
        return Variant::Null();
    return dataController_->GetValue(recordIndex, itemIndex);
}

void TCustomSchedulerStorage::SetValue(int recordIndex, int itemIndex, const Variant& value) {
    if (recordIndex == kDetachedRecord)
        return;
    dataController_->SetValue(recordIndex, itemIndex, value);
}

Variant TCustomSchedulerStorage::GetRecordID(int recordIndex) const {
    if (recordIndex >= dataController_->RecordCount())
        return Variant::Null();
    return dataController_->GetRecordID(recordIndex);
}

void TCustomSchedulerStorage::BeginUpdate() {
    BeginUpdateDataController();
}

void TCustomSchedulerStorage::EndUpdate() {
    EndUpdateDataController();
    if (changed_)
        Changed();
}

void TCustomSchedulerStorage::BeginUpdateDataController() {
    ++updateCount_;
    dataController_->BeginUpdate();
}

void TCustomSchedulerStorage::EndUpdateDataController() {
    --updateCount_;
    dataController_->EndUpdate();
}

void TCustomSchedulerStorage::Changed() {
    changed_ = GetIsLocked();
    if (!changed_)
        SendNotification(false);
}

void TCustomSchedulerStorage::LayoutChanged() {
    SendNotification(false);
}

void TCustomSchedulerStorage::UpdateControl(TDataChangeKind kind) {
    (void)kind;
}

void TCustomSchedulerStorage::SendNotification(bool isRemoved) {
    if (updateCount_ != 0)
        return;
    // From the last to the first, so that a listener may leave while told.
    for (std::size_t i = listeners_.size(); i-- > 0;) {
        if (i >= listeners_.size())
            continue;
        IcxSchedulerStorageListener* listener = listeners_[i];
        if (isRemoved) {
            listener->StorageRemoved(this);
        } else if (!GetIsUpdatingMode()) {
            changed_ = false;
            listener->StorageChanged(this);
        }
    }
}

void TCustomSchedulerStorage::AddListener(IcxSchedulerStorageListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TCustomSchedulerStorage::RemoveListener(IcxSchedulerStorageListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener),
                     listeners_.end());
}

} // namespace kelmo
