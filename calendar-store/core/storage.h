// The calendar store: one instance holds one calendar. It keeps the events as
// records of its record table and, beside them, one event object per record,
// which survives every rebuild while its record lives (views hold pointers to
// it). Every bulk change is bracketed by BeginUpdate/EndUpdate; only the
// outermost EndUpdate posts, deletes and notifies the listeners.
#pragma once

#include "calendar-store/core/errors.h"
#include "calendar-store/core/event.h"
#include "calendar-store/core/event_range_index.h"
#include "calendar-store/core/object_pool.h"
#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/record_table.h"
#include "calendar-store/core/services.h"
#include "calendar-store/core/storage_fields.h"
#include "calendar-store/core/storage_parts.h"
#include "calendar-store/core/variant.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class TSchedulerFilteredEventList;
class TSchedulerReminders;
class TSchedulerStorageResources;

// Handlers through which the owner of a store may veto an insert, a change or
// a deletion (handled = true) or hide an event from every list (accept = false).
using TSchedulerNotificationEvent =
    std::function<void(TCustomSchedulerStorage* sender, TSchedulerEvent* event, bool& handled)>;
using TSchedulerFilterEventEvent =
    std::function<void(TCustomSchedulerStorage* sender, TSchedulerEvent* event, bool& accept)>;

// A subscriber told of every change of a store and of its end, and, if it
// wants, of what changed. The On* hooks hear an event's change first and may
// refuse it; the listeners hear only what none refused: an event about to be
// posted, its values about to be posted, an event about to be deleted (each
// event of a series too). A load tells none of these per record, only that
// the calendar was replaced, once its update bracket closes.
class ISchedulerStorageListener {
public:
    virtual ~ISchedulerStorageListener() = default;
    virtual void StorageChanged(TCustomSchedulerStorage* sender) = 0;
    virtual void StorageRemoved(TCustomSchedulerStorage* sender) = 0;
    virtual void EventInserted(TCustomSchedulerStorage*, TSchedulerEvent*) {}
    virtual void EventModified(TCustomSchedulerStorage*, TSchedulerEvent*) {}
    virtual void EventDeleted(TCustomSchedulerStorage*, TSchedulerEvent*) {}
    virtual void CalendarReplaced(TCustomSchedulerStorage*) {}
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
    TCustomSchedulerStorageField* GetField(int index) const {
        CheckIndex(index, items_.size());
        return items_[index];
    }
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

    // Copies the resources and the field definitions (not the events).
    virtual void Assign(const TCustomSchedulerStorage& source);

    // --- Record table -----------------------------------------------------
    TSchedulerStorageDataController& DataController() { return *dataController_; }
    const TSchedulerStorageDataController& DataController() const { return *dataController_; }
    int RecordCount() const { return dataController_->RecordCount(); }
    // Record-level values: Null for a record index that is no record (a new
    // event, or one whose record vanished during a post).
    virtual Variant GetValue(int recordIndex, int itemIndex) const;
    virtual void SetValue(int recordIndex, int itemIndex, const Variant& value);
    Variant GetFieldValueBeforePost(int recordIndex, int itemIndex) const {
        return GetValue(recordIndex, itemIndex);
    }
    void SetFieldValueBeforePost(int recordIndex, int itemIndex, const Variant& value) {
        SetValue(recordIndex, itemIndex, value);
    }
    // The record's ID; Null at or past the record count; a negative index
    // raises "RecordIndex out of range".
    virtual Variant GetRecordID(int recordIndex) const;
    Variant GetFocusedRecordID(int recordIndex) const { return GetRecordID(recordIndex); }
    virtual void AddRecord() { dataController_->AppendRecord(); }
    // Whether an occurrence takes this field from its pattern when its own is Null.
    virtual bool CanGetValueFromPattern(int itemIndex) const;
    // The occurrence calculator for a series (none while none is plugged in).
    virtual std::unique_ptr<IOccurrenceCalculator>
    CreateOccurrenceCalculator(const TSchedulerEvent& event, double rangeStart, double rangeFinish,
                               bool reminderMode) const;

    // --- Events -------------------------------------------------------------
    int GetEventCount() const { return static_cast<int>(events_.size()); }
    // The event at a position of the events list. Deleting a pattern removes
    // its exceptions too, so a caller that deletes while it walks by position
    // must check the count each step: a position past the end raises.
    TSchedulerEvent* GetEvent(int index) const {
        CheckIndex(index, events_.size());
        return events_[index];
    }
    // The event at index assigns the values of the given one.
    void SetEvent(int index, const TSchedulerEvent& event) { GetEvent(index)->Assign(event); }
    int NewEventCount() const { return static_cast<int>(newEvents_.size()); }
    // A new event with default values, at edit level 1, in the new-events
    // list; it becomes a record when posted (or at the outermost EndUpdate).
    TSchedulerEvent* createEvent();
    virtual void PostEvents();
    // Turns a new event into a record; false when it did not become one (an
    // insert handler refused it, and it has been freed). When its values
    // cannot all be written it raises, leaves no record and is freed.
    virtual bool PostEvent(TSchedulerEvent* event);
    // Writes the edited values into the record, all of them or none.
    virtual void PostEditingData(TSchedulerEvent* event);
    virtual void SetPostFieldValue(TSchedulerEvent* event, int itemIndex);
    virtual void CancelEvent(TSchedulerEvent* event);
    // Deletes the event at this list position with its exception chain;
    // false when nothing was deleted.
    virtual bool DoDeleteEvent(int index);
    virtual void DoDestroyEvent(TSchedulerEvent* event);
    // An unposted exception (or custom occurrence) record for the pattern's
    // occurrence on the day of date; none without one.
    TSchedulerEvent* CreateOccurrence(TSchedulerEvent* pattern, double date, TEventType type);
    // The first event whose ID equals id under the variant equality.
    TSchedulerEvent* GetEventByID(const Variant& id) const;
    // Fills list with copies of the events and occurrences that meet
    // [start, finish], both ends included; true when it holds any.
    bool GetEvents(TSchedulerFilteredEventList& list, double start, double finish);
    bool GetEvents(TSchedulerFilteredEventList& list, double start, double finish,
                   const Variant& resourceID);
    // What a list filled by GetEvents may compare to follow later changes:
    // ChangeVersion rises with every change, ListingVersion with every change
    // other than of single events' values and new events.
    std::uint64_t ChangeVersion() const { return dataController_->Version(); }
    std::uint64_t ListingVersion() const {
        return listingVersion_ + dataController_->LayoutVersion();
    }
    // The events whose values changed, or that came, after the store stood at
    // these versions; a changed pattern brings its exceptions and custom
    // occurrences along, a changed exception or custom occurrence its
    // pattern. False when the listing itself changed since: list again then.
    bool EventsChangedSince(std::uint64_t changeVersion, std::uint64_t listingVersion,
                            std::vector<TSchedulerEvent*>& changed) const;
    // Offers the events to a list that GetEvents filled without a resource,
    // within the list's range, as GetEvents would; the list is not told
    // Changed.
    void RelistEvents(TSchedulerFilteredEventList& list,
                      const std::vector<TSchedulerEvent*>& events);
    // Fills list, in reminder mode, with copies of the events and occurrences
    // whose reminders fall due up to time; true when it holds any.
    bool GetReminderEvents(double time, TSchedulerFilteredEventList& list);
    // Deletes every event. Raises EScheduler when an event could not be
    // deleted (a handler refused, or the store is refreshing or loading).
    virtual void Clear();
    // Deletes the events as Delete of each does, inside one update bracket,
    // and closes up the events list once at the end, so that deleting many
    // events of a large calendar takes time in step with its size. An
    // exception that is listed goes before its pattern, which frees it.
    void DeleteEvents(const std::vector<TSchedulerEvent*>& events);
    void SetEventRecordInfo(TSchedulerEvent* event, int recordIndex, const Variant& id);
    // Records marked for deletion at the end of the outermost bracket; a
    // failed load drops them so that the restored records stay.
    const std::vector<int>& DeletedRecords() const { return deletedRecords_; }
    void DropDeletedRecords() { deletedRecords_.clear(); }

    virtual bool DoEventInserted(TSchedulerEvent* event);
    virtual bool DoEventModified(TSchedulerEvent* event);
    virtual bool DoEventDeleted(TSchedulerEvent* event);
    virtual bool DoFilterEvent(TSchedulerEvent* event);
    TSchedulerNotificationEvent OnEventInserted;
    TSchedulerNotificationEvent OnEventModified;
    TSchedulerNotificationEvent OnEventDeleted;
    void SetOnFilterEvent(TSchedulerFilterEventEvent handler);
    bool HasFilterEvent() const { return static_cast<bool>(onFilterEvent_); }

    // An event's values, or the events list, changed (keeps listing exact).
    void NoteEventsChanged() { ++eventsVersion_; }

    TSchedulerEvent* LastEditedEvent() const { return lastEditedEvent_; }
    void SetLastEditedEvent(TSchedulerEvent* event) { lastEditedEvent_ = event; }

    // The memory of an event made by CreateEventObject, once it is gone.
    void GiveEventMemory(void* memory) noexcept { eventMemory_.Give(memory); }

    // --- Refresh ------------------------------------------------------------
    void FullRefresh();
    virtual void DoRefresh();

    // --- Settings -------------------------------------------------------------
    // The reminders engine (reminders/storage_reminders.cpp; include
    // reminders/reminders.h to use it).
    TSchedulerReminders& Reminders();
    const TSchedulerReminders& Reminders() const;
    // What the store itself asks of its reminders engine.
    const ISchedulerStorageReminders& StorageReminders() const { return *reminders_; }
    // The resources (resources/storage_resources.cpp; include
    // resources/resources.h to use them).
    TSchedulerStorageResources& Resources();
    const TSchedulerStorageResources& Resources() const;
    int GetResourceCount() const;
    std::string GetResourceName(int index) const;
    Variant GetResourceID(int index) const;
    bool StoreUsingGlobalTime() const { return storeUsingGlobalTime_; }
    void SetStoreUsingGlobalTime(bool value);
    // Days added to local times when stored: 0, or the zone's bias.
    double TimeBias() const { return timeBias_; }
    bool UseActualTimeRange() const { return useActualTimeRange_; }
    void SetUseActualTimeRange(bool value) { useActualTimeRange_ = value; }
    virtual bool ActualTimeRangeAvailable() const { return useActualTimeRange_; }
    virtual bool IsActive() const { return true; }
    virtual bool CheckRequiredFields() const { return true; }
    virtual bool IsDataSettingsValid() const { return true; }

    // --- Updates and notifications ---------------------------------------
    void BeginUpdate();
    // The outermost call posts the new events, deletes the marked records and
    // rebuilds the events; the bracket closes also when a step fails, and the
    // failure then goes on to the caller.
    void EndUpdate();
    // Closes a bracket on the way out of a failure: a further error is
    // dropped so that the first one reaches the caller.
    void EndUpdateAfterFailure() noexcept;
    virtual void Changed();
    virtual void LayoutChanged();
    virtual void SendNotification(bool isRemoved);
    // The record table reports a change of its data.
    virtual void UpdateControl(TDataChangeKind kind);
    void AddListener(ISchedulerStorageListener* listener);
    // The whole calendar was replaced by a caller that rebuilt it piece by
    // piece (emptied it, set its resources, took another's events): the
    // listeners hear it when the outermost update bracket closes, also when
    // a step failed, or at once outside a bracket. A load tells it itself.
    void NoteCalendarReplaced();
    // Deferred reminder refresh: one 100 ms one-shot timer shared by the
    // rebuilds made before it fires.
    void StartUpdateRemindersTimer();
    void StopUpdateRemindersTimer();
    bool UpdateRemindersTimerPending() const { return static_cast<bool>(remindersTimer_); }
    void RemoveListener(ISchedulerStorageListener* listener);

    bool GetIsLocked() const { return dataController_->LockCount() > 0; }
    bool GetIsLoading() const { return loading_; }
    bool GetIsDestroying() const { return destroying_; }
    bool GetIsUpdatingMode() const { return refreshing_ || loading_ || destroying_; }
    int UpdateCount() const { return updateCount_; }

    const ISchedulerClock& Clock() const { return *clock_; }
    // None when the store was made without one.
    ISchedulerTimerService* Timers() const { return timers_; }

protected:
    virtual void CreateDefaultFields();
    virtual std::unique_ptr<TSchedulerStorageFields> CreateFields();
    void AddInternalField(TCustomSchedulerStorageField*& field, const TValueTypeClass& type);
    virtual void BeginUpdateDataController();
    virtual void EndUpdateDataController();
    // The event object made for a record (or -1 for a new event).
    virtual TSchedulerEvent* CreateEventObject(int recordIndex);

private:
    // The parts made and copied in their own folders.
    std::unique_ptr<ISchedulerStorageReminders> CreateReminders();
    std::unique_ptr<ISchedulerStorageResources> CreateResources();
    void AssignResources(const TCustomSchedulerStorage& source);
    void UpdateRemindersTimerEvent();
    // Tells each listener, from the last to the first, so that a listener
    // may leave while told.
    template <typename Notice> void TellListeners(Notice&& notice);
    void TellCalendarReplaced();
    // The patterns with their IDs (looked up without reaching into the
    // events), and the exceptions and custom occurrences with their
    // ParentID, of the events list being rebuilt, in list order.
    struct SeriesParts {
        std::vector<std::pair<Variant, TSchedulerEvent*>> patterns;
        std::vector<std::pair<TSchedulerEvent*, Variant>> exceptions;
    };
    void LinkPatternsToExceptions(SeriesParts& series);
    // A value of an event of the events list being rebuilt (a standard
    // field, which never comes from the pattern), or the default.
    Variant RebuiltValue(const TSchedulerEvent& event, const TCustomSchedulerStorageField& field,
                         const Variant& defaultValue) const;
    void FreeDetachedEvents();
    void RemoveFromNewEvents(TSchedulerEvent* event);
    // Frees an event that leaves the store, or keeps it detached while it is
    // still inside its own edit.
    void ReleaseEvent(TSchedulerEvent* event);

    const ISchedulerClock* clock_;
    ISchedulerTimerService* timers_;
    std::unique_ptr<TSchedulerStorageDataController> dataController_;
    // The memory of the events made here, in blocks of many: a load makes an
    // event for every record, and a store of a few events takes little. The
    // events are all freed before it goes.
    TObjectPool<TSchedulerEvent, 1> eventMemory_;
    std::unique_ptr<TSchedulerStorageFields> fields_;
    std::unique_ptr<TSchedulerStorageFields> customFields_;
    std::vector<TCustomSchedulerStorageField*> items_;
    std::vector<ISchedulerStorageListener*> listeners_;
    std::unique_ptr<ISchedulerStorageReminders> reminders_;
    std::unique_ptr<ISchedulerStorageResources> resources_;
    std::unique_ptr<ISchedulerTimer> remindersTimer_;
    std::vector<TSchedulerEvent*> events_;
    std::vector<TSchedulerEvent*> newEvents_;
    // Events whose record vanished while they were being posted.
    std::vector<TSchedulerEvent*> detachedEvents_;
    std::vector<int> deletedRecords_;
    TSchedulerEvent* lastEditedEvent_ = nullptr;
    TSchedulerFilterEventEvent onFilterEvent_;
    TEventRangeIndex rangeIndex_;
    std::uint64_t eventsVersion_ = 0;
    std::uint64_t listingVersion_ = 0;
    double timeBias_ = 0;
    bool storeUsingGlobalTime_ = false;
    bool useActualTimeRange_ = false;
    bool deleting_ = false;
    // Inside DeleteEvents: a freed event leaves a gap in the events list.
    bool sweeping_ = false;
    bool changed_ = false;
    bool replaced_ = false;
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

template <typename Notice>
void TCustomSchedulerStorage::TellListeners(Notice&& notice) {
    for (std::size_t i = listeners_.size(); i-- > 0;) {
        if (i < listeners_.size())
            notice(*listeners_[i]);
    }
}

class MemoryStream;

// The store of both programs; the calendar stream entry points join it.
class TSchedulerStorage : public TCustomSchedulerStorage {
public:
    using TCustomSchedulerStorage::TCustomSchedulerStorage;

    // The calendar stream (stream/scheduler_storage_stream.cpp). A failed load
    // leaves the previous records in place. The store hands out and takes
    // bytes; the programs read and write the files.
    virtual void SaveToStream(MemoryStream& stream) const;
    virtual void LoadFromStream(MemoryStream& stream);
    // From another TSchedulerStorage: its records (not its fields or
    // resources); from any other store the base assignment.
    void Assign(const TCustomSchedulerStorage& source) override;
    // The persisted "BinaryData": exactly the calendar stream, stored only
    // while the store holds at least one record.
    std::string GetBinaryData() const;
    void SetBinaryData(const std::string& bytes);
    bool IsBinaryDataStored() const { return GetEventCount() > 0; }

private:
    void ReplaceRecordsFrom(MemoryStream& stream);
};

} // namespace kelmo
