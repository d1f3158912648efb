/*
 * Gives named, typed access to the columns of the store's record table. A field keeps just its
 * name and column index; values and value types live in the storage and its data controller and
 * are reached through that index. The collection owns its fields and reports each arrival and
 * departure to the storage. A new field must be added to the storage before its type is set,
 * because a type given to a field without an index is dropped.
 */
#include "calendar-store/core/storage_fields.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/core/text.h"

namespace kelmo {

TCustomSchedulerStorageField::TCustomSchedulerStorageField(
    TCustomSchedulerStorageFields* collection)
    : collection_(collection) {
}

TCustomSchedulerStorage* TCustomSchedulerStorageField::Storage() const {
    return collection_->Storage();
}

int TCustomSchedulerStorageField::CollectionIndex() const {
    return collection_->IndexOf(this);
}

// The comparison is case-sensitive, so changing only the case still counts as a change and
// notifies the storage, although FindFieldByName ignores case.
void TCustomSchedulerStorageField::SetName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    collection_->Update();
}

std::string TCustomSchedulerStorageField::GetDisplayName() const {
    return name_.empty() ? std::string("TSchedulerStorageField") : name_;
}

std::string TCustomSchedulerStorageField::GetValueType() const {
    const TValueTypeClass* type = GetValueTypeClass();
    return type ? std::string(type->caption) : std::string();
}

// A caption equal to the current one is left alone, which includes an empty caption on a field
// that has no type.
void TCustomSchedulerStorageField::SetValueType(const std::string& caption) {
    if (caption == GetValueType())
        return;
    SetValueTypeClass(FindValueTypeByCaption(caption));
}

const TValueTypeClass* TCustomSchedulerStorageField::GetValueTypeClass() const {
    if (index_ < 0)
        return nullptr;
    return Storage()->DataController().GetItemValueType(index_);
}

// Without a column index there is nowhere to keep the type, so the call does nothing.
void TCustomSchedulerStorageField::SetValueTypeClass(const TValueTypeClass* type) {
    if (index_ >= 0)
        Storage()->DataController().SetItemValueType(index_, type);
}

Variant TCustomSchedulerStorageField::GetValue(int recordIndex) const {
    return Storage()->GetValue(recordIndex, index_);
}

void TCustomSchedulerStorageField::SetValue(int recordIndex, const Variant& value) {
    Storage()->SetValue(recordIndex, index_, value);
}

// Counts the storage's listed events, not its records.
int TCustomSchedulerStorageField::ValueCount() const {
    return Storage()->GetEventCount();
}

void TCustomSchedulerStorageField::Assign(const TCustomSchedulerStorageField& source) {
    SetValueTypeClass(source.GetValueTypeClass());
}

TCustomSchedulerStorageFields::TCustomSchedulerStorageFields(TCustomSchedulerStorage* storage)
    : storage_(storage) {
}

// Goes through Clear so that the storage is told of each field; the storage must therefore still
// be usable when its collection is destroyed.
TCustomSchedulerStorageFields::~TCustomSchedulerStorageFields() {
    Clear();
}

int TCustomSchedulerStorageFields::IndexOf(const TCustomSchedulerStorageField* field) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == field)
            return static_cast<int>(i);
    }
    return -1;
}

TCustomSchedulerStorageField*
TCustomSchedulerStorageFields::FindFieldByName(const std::string& name) const {
    for (const auto& field : items_) {
        if (SameTextIgnoringCase(field->Name(), name))
            return field.get();
    }
    return nullptr;
}

void TCustomSchedulerStorageFields::Update() {
    storage_->Changed();
}

TCustomSchedulerStorageField*
TCustomSchedulerStorageFields::Join(std::unique_ptr<TCustomSchedulerStorageField> field) {
    TCustomSchedulerStorageField* raw = field.get();
    items_.push_back(std::move(field));
    // The storage hears of the field once the collection already holds it, so IndexOf finds it
    // during the call. The String type has to wait until after this.
    storage_->ItemAdded(raw);
    raw->SetValueTypeClass(&TStringValueType);
    return raw;
}

void TCustomSchedulerStorageFields::Delete(int index) {
    CheckIndex(index, items_.size());
    // The local pointer keeps the field alive until the storage has let go of it. By then it has
    // left the collection, so its CollectionIndex is -1.
    std::unique_ptr<TCustomSchedulerStorageField> field = std::move(items_[index]);
    items_.erase(items_.begin() + index);
    storage_->ItemRemoved(field.get());
}

// Works from the last field to the first, so no remaining field changes its place in the
// collection.
void TCustomSchedulerStorageFields::Clear() {
    while (!items_.empty())
        Delete(Count() - 1);
}

TSchedulerStorageField* TSchedulerStorageFields::Add() {
    return static_cast<TSchedulerStorageField*>(
        Join(std::make_unique<TSchedulerStorageField>(this)));
}

TSchedulerStorageField* TSchedulerStorageFields::Items(int index) const {
    return static_cast<TSchedulerStorageField*>(GetItem(index));
}

// The existing field keeps its name and column; its value type alone is replaced.
void TSchedulerStorageFields::SetItem(int index, const TCustomSchedulerStorageField& source) {
    GetItem(index)->Assign(source);
}

TSchedulerStorageField* TSchedulerStorageFields::ItemByName(const std::string& name) const {
    return static_cast<TSchedulerStorageField*>(FindFieldByName(name));
}

// Assigning a collection to itself must stop here, since Clear would destroy the fields about to
// be copied. Names are set separately because a field's Assign copies just the type, and record
// values are not copied at all.
void TSchedulerStorageFields::Assign(const TSchedulerStorageFields& source) {
    if (&source == this)
        return;
    Clear();
    for (int i = 0; i < source.Count(); ++i) {
        TSchedulerStorageField* field = Add();
        field->Assign(*source.GetItem(i));
        field->SetName(source.GetItem(i)->Name());
    }
}

} // namespace kelmo
