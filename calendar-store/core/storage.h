// The calendar store: one instance holds one calendar. It keeps the events as
// records of its record table and, beside them, one event object per record,
// which survives every rebuild while its record lives (views hold pointers to
// it). Every bulk change is bracketed by BeginUpdate/EndUpdate; only the
// outermost EndUpdate posts, deletes and notifies the listeners.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/record_table.h"
#include "core/services.h"
#include "core/storage_fields.h"
#include "core/variant.h"

namespace kelmo {

class TCustomSchedulerStorage;

// A subscriber told of every change of a store and of its end.
class IcxSchedulerStorageListener {
public:
    virtual ~IcxSchedulerStorageListener() = default;
    virtual void StorageChanged(TCustomSchedulerStorage* sender) = 0;
    virtual void StorageRemoved(TCustomSchedulerStorage* sender) = 0;
};

class TCustomSchedulerStorage {
public:
    // The clock and the timer service must outlive the store; without a timer
    // service the deferred reminder refresh is not scheduled.
    explicit TCustomSchedulerStorage(const ISchedulerClock* clock = nullptr,
                                     ISchedulerTimerService* timers = nullptr);
    virtual ~TCustomSchedulerStorage();
    TCustomSchedulerStorage(const TCustomSchedulerStorage&) = delete;
    TCustomSchedulerStorage& operator=(const TCustomSchedulerStorage&) = delete;

    // --- Fields ---------------------------------------------------------
    TSchedulerStorageFields& CustomFields() { return *customFields_; }
    const TSchedulerStorageFields& CustomFields() const { return *customFields_; }
    void SetFields(const TSchedulerStorageFields& fields) { customFields_->Assign(fields); }
    // A custom field by name, ignoring case; none when absent.
    TCustomSchedulerStorageField* GetFieldByName(const std::string& name) const;
    int GetFieldCount() const { return static_cast<int>(items_.size()); }
    // The field at a position of the field list (standard and custom).
    TCustomSchedulerStorageField* GetField(int index) const { return items_[index]; }
    TCustomSchedulerStorageFields& StandardFields() { return *fields_; }

    // The standard fields.
    TCustomSchedulerStorageField* CaptionField() const { return caption_; }
    TCustomSchedulerStorageField* EventTypeField() const { return eventType_; }
    TCustomSchedulerStorageField* FinishField() const { return finish_; }
    TCustomSchedulerStorageField* LabelColorField() const { return labelColor_; }
    TCustomSchedulerStorageField* LocationField() const { return location_; }
    TCustomSchedulerStorageField* MessageField() const { return message_; }
    TCustomSchedulerStorageField* OptionsField() const { return options_; }
    TCustomSchedulerStorageField* ParentIDField() const { return parentID_; }
    TCustomSchedulerStorageField* RecurrenceIndexField() const { return recurrenceIndex_; }
    TCustomSchedulerStorageField* RecurrenceInfoField() const { return recurrenceInfo_; }
    TCustomSchedulerStorageField* ReminderDateField() const { return reminderDate_; }
    TCustomSchedulerStorageField* ReminderMinutesBeforeStartField() const {
        return reminderMinutesBeforeStart_;
    }
    TCustomSchedulerStorageField* ResourceIDField() const { return resourceID_; }
    TCustomSchedulerStorageField* StartField() const { return start_; }
    TCustomSchedulerStorageField* StateField() const { return state_; }
    TCustomSchedulerStorageField* ActualFinishField() const { return actualFinish_; }
    TCustomSchedulerStorageField* ActualStartField() const { return actualStart_; }

    // Schema upkeep, called by the fields.
    void ItemAdded(TCustomSchedulerStorageField* field);
    void ItemRemoved(TCustomSchedulerStorageField* field);
    void UpdateItemIndexes();

    // --- Record table -----------------------------------------------------
    TSchedulerStorageDataController& DataController() { return *dataController_; }
    const TSchedulerStorageDataController& DataController() const { return *dataController_; }
    // Record-level values: Null for a record that vanished during a post.
    virtual Variant GetValue(int recordIndex, int itemIndex) const;
    virtual void SetValue(int recordIndex, int itemIndex, const Variant& value);
    virtual Variant GetRecordID(int recordIndex) const;
    int GetEventCount() const { return dataController_->RecordCount(); }

    // --- Updates and notifications ---------------------------------------
    void BeginUpdate();
    void EndUpdate();
    virtual void Changed();
    virtual void LayoutChanged();
    virtual void SendNotification(bool isRemoved);
    // The record table reports a change of its data.
    virtual void UpdateControl(TDataChangeKind kind);
    void AddListener(IcxSchedulerStorageListener* listener);
    void RemoveListener(IcxSchedulerStorageListener* listener);

    bool GetIsLocked() const { return dataController_->LockCount() > 0; }
    bool GetIsLoading() const { return loading_; }
    bool GetIsDestroying() const { return destroying_; }
    bool GetIsUpdatingMode() const { return refreshing_ || loading_ || destroying_; }
    int UpdateCount() const { return updateCount_; }

    const ISchedulerClock& Clock() const { return *clock_; }

protected:
    virtual void CreateDefaultFields();
    virtual std::unique_ptr<TSchedulerStorageFields> CreateFields();
    void AddInternalField(TCustomSchedulerStorageField*& field, const TValueTypeClass& type);
    virtual void BeginUpdateDataController();
    virtual void EndUpdateDataController();

private:
    const ISchedulerClock* clock_;
    ISchedulerTimerService* timers_;
    std::unique_ptr<TSchedulerStorageDataController> dataController_;
    std::unique_ptr<TSchedulerStorageFields> fields_;
    std::unique_ptr<TSchedulerStorageFields> customFields_;
    std::vector<TCustomSchedulerStorageField*> items_;
    std::vector<IcxSchedulerStorageListener*> listeners_;
    bool changed_ = false;
    bool refreshing_ = false;
    bool loading_ = false;
    bool destroying_ = false;
    int updateCount_ = 0;

    TCustomSchedulerStorageField* caption_ = nullptr;
    TCustomSchedulerStorageField* eventType_ = nullptr;
    TCustomSchedulerStorageField* finish_ = nullptr;
    TCustomSchedulerStorageField* labelColor_ = nullptr;
    TCustomSchedulerStorageField* location_ = nullptr;
    TCustomSchedulerStorageField* message_ = nullptr;
    TCustomSchedulerStorageField* options_ = nullptr;
    TCustomSchedulerStorageField* parentID_ = nullptr;
    TCustomSchedulerStorageField* recurrenceIndex_ = nullptr;
    TCustomSchedulerStorageField* recurrenceInfo_ = nullptr;
    TCustomSchedulerStorageField* reminderDate_ = nullptr;
    TCustomSchedulerStorageField* reminderMinutesBeforeStart_ = nullptr;
    TCustomSchedulerStorageField* resourceID_ = nullptr;
    TCustomSchedulerStorageField* start_ = nullptr;
    TCustomSchedulerStorageField* state_ = nullptr;
    TCustomSchedulerStorageField* actualFinish_ = nullptr;
    TCustomSchedulerStorageField* actualStart_ = nullptr;
};

class MemoryStream;

// The store of both programs; the calendar stream entry points join it.
class TSchedulerStorage : public TCustomSchedulerStorage {
public:
    using TCustomSchedulerStorage::TCustomSchedulerStorage;

    // The calendar stream (stream/scheduler_storage_stream.cpp). A failed load
    // leaves the previous records in place; a failed save leaves the old file.
    virtual void SaveToStream(MemoryStream& stream) const;
    virtual void LoadFromStream(MemoryStream& stream);
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName);
    // Copies the source's records (not its fields or resources).
    void Assign(const TSchedulerStorage& source);
    // The persisted "BinaryData": exactly the calendar stream, stored only
    // while the store holds at least one record.
    std::string GetBinaryData() const;
    void SetBinaryData(const std::string& bytes);
    bool IsBinaryDataStored() const { return GetEventCount() > 0; }
};

} // namespace kelmo
