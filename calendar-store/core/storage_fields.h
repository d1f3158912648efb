// The fields of a calendar store: the columns of its record table. The store
// creates the seventeen standard fields itself; each program declares its own
// custom fields, which are found by name. A field's Index is its place in the
// store's field list, which is also the column order of the calendar stream.
#pragma once

#include "calendar-store/core/errors.h"
#include "calendar-store/core/value_types.h"
#include "calendar-store/core/variant.h"

#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class TCustomSchedulerStorageFields;

class TCustomSchedulerStorageField {
public:
    // Made by its collection (Add), which then adds it to the storage and
    // gives it value type String; freed by its collection (Delete), which first
    // removes it from the storage.
    explicit TCustomSchedulerStorageField(TCustomSchedulerStorageFields* collection);
    virtual ~TCustomSchedulerStorageField() = default;
    TCustomSchedulerStorageField(const TCustomSchedulerStorageField&) = delete;
    TCustomSchedulerStorageField& operator=(const TCustomSchedulerStorageField&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // The name, or the collection item's default display name when it is empty.
    std::string GetDisplayName() const;

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // The caption of the value type ("String", "Integer" ...), empty when none.
    std::string GetValueType() const;
    // An unregistered caption leaves the field with no value type.
    void SetValueType(const std::string& caption);
    const TValueTypeClass* GetValueTypeClass() const;
    virtual void SetValueTypeClass(const TValueTypeClass* type);

    Variant GetValue(int recordIndex) const;
    void SetValue(int recordIndex, const Variant& value);
    int ValueCount() const;

    // From another field: copies the value type class only.
    virtual void Assign(const TCustomSchedulerStorageField& source);

    TCustomSchedulerStorageFields* Collection() const { return collection_; }
    TCustomSchedulerStorage* Storage() const;
    // Position in the owning collection.
    int CollectionIndex() const;

private:
    TCustomSchedulerStorageFields* collection_;
    std::string name_;
    int index_ = -1;
};

// The class of every field the storage creates, standard and custom.
class TSchedulerStorageField : public TCustomSchedulerStorageField {
public:
    using TCustomSchedulerStorageField::TCustomSchedulerStorageField;
};

class TCustomSchedulerStorageFields {
public:
    explicit TCustomSchedulerStorageFields(TCustomSchedulerStorage* storage);
    virtual ~TCustomSchedulerStorageFields();
    TCustomSchedulerStorageFields(const TCustomSchedulerStorageFields&) = delete;
    TCustomSchedulerStorageFields& operator=(const TCustomSchedulerStorageFields&) = delete;

    TCustomSchedulerStorage* Storage() const { return storage_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TCustomSchedulerStorageField* GetItem(int index) const {
        CheckIndex(index, items_.size());
        return items_[index].get();
    }
    int IndexOf(const TCustomSchedulerStorageField* field) const;

    // The first field whose name equals name ignoring case; none when absent.
    virtual TCustomSchedulerStorageField* FindFieldByName(const std::string& name) const;
    // Collection-changed notification: ends in the storage's Changed.
    virtual void Update();

    // Frees the field at index (it leaves the storage's field list too).
    void Delete(int index);
    void Clear();

protected:
    // Joins the collection, is added to the storage, gets value type String.
    TCustomSchedulerStorageField* Join(std::unique_ptr<TCustomSchedulerStorageField> field);

private:
    TCustomSchedulerStorage* storage_;
    std::vector<std::unique_ptr<TCustomSchedulerStorageField>> items_;
};

class TSchedulerStorageFields : public TCustomSchedulerStorageFields {
public:
    using TCustomSchedulerStorageFields::TCustomSchedulerStorageFields;

    // A new String field with an empty name at the end of the collection.
    TSchedulerStorageField* Add();
    TSchedulerStorageField* Items(int index) const;
    // That field assigns the given one.
    void SetItem(int index, const TCustomSchedulerStorageField& source);
    TSchedulerStorageField* ItemByName(const std::string& name) const;
    // Clears this collection and re-creates it from source: names and value types.
    void Assign(const TSchedulerStorageFields& source);
};

} // namespace kelmo
