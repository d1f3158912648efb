// One calendar event as everything reads and writes it: a view of one record
// of its store, with typed properties over the standard fields, access to the
// custom fields, a small cache of times and options, an edit buffer that
// gathers changes into one post, and the link to the pattern of a series.
#pragma once

#include "calendar-store/core/event_link.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/variant.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class TCustomSchedulerStorageField;
struct TSchedulerOccurrence;
class TSchedulerStorageResourceItem;

// Stored as an Integer: a stream can carry any value, which then is none of
// these types.
enum TEventType : int {
    etNone = 0,
    etPattern = 1,
    etOccurrence = 2,
    etException = 3,
    etCustom = 4
};

// Options bits.
inline constexpr int optAllDayEvent = 1;
inline constexpr int optEnabled = 2;
inline constexpr int optReminder = 4;

// The record index of an event whose record vanished while it was posted.
inline constexpr int kDetachedRecordIndex = -2147483647;
// Five minutes, in days.
inline constexpr double DefaultEventDuration = 0.0034722222222;
// The default label colour.
inline constexpr int clDefault = 0x20000000;
// The date that stands for none.
inline constexpr double NullDate = -700000.0;
// The day 3999-12-31: the end of a series that has none.
inline constexpr double kMaxSeriesDate = 767010.0;

// Whole days plus hours and minutes of the time of day; seconds are dropped.
double RoundTime(double t);
// Whole days of a date, truncated toward zero. An event received from
// elsewhere can hold any double: dates beyond the Integer range stop at its
// ends, NaN is day 0.
int WholeDays(double date);

class TSchedulerEvent {
public:
    // An event viewing a record (recordIndex -1: not a record yet). New events
    // are made by the store's createEvent.
    TSchedulerEvent(TCustomSchedulerStorage* storage, int recordIndex);
    // Tells the store, which takes the event out of its lists.
    virtual ~TSchedulerEvent();
    // An event made in its store's memory for events gives its memory back
    // there, any other to the heap.
    void operator delete(TSchedulerEvent* event, std::destroying_delete_t);
    TSchedulerEvent(const TSchedulerEvent&) = delete;
    TSchedulerEvent& operator=(const TSchedulerEvent&) = delete;

    TCustomSchedulerStorage* GetOwner() const { return storage_; }
    TCustomSchedulerStorage* Storage() const { return storage_; }

    // --- Properties ---------------------------------------------------------
    std::string Caption() const;
    void SetCaption(const std::string& value);
    TEventType EventType() const;
    void SetEventType(TEventType value);
    double Start() const;
    void SetStart(double value);
    double Finish() const;
    void SetFinish(double value);
    double Duration() const;
    void SetDuration(double value);
    int LabelColor() const;
    void SetLabelColor(int value);
    std::string Location() const;
    void SetLocation(const std::string& value);
    std::string Message() const;
    void SetMessage(const std::string& value);
    bool AllDayEvent() const { return (Options() & optAllDayEvent) != 0; }
    void SetAllDayEvent(bool value);
    bool Enabled() const { return (Options() & optEnabled) != 0; }
    void SetEnabled(bool value) { SetOptionsFlag(optEnabled, value); }
    bool Reminder() const { return (Options() & optReminder) != 0; }
    void SetReminder(bool value) { SetOptionsFlag(optReminder, value); }
    int Options() const;
    Variant ParentID() const { return GetParentID(); }
    void SetParentID(const Variant& value);
    int RecurrenceIndex() const;
    void SetRecurrenceIndex(int value);
    TSchedulerEventRecurrenceInfo& RecurrenceInfo() const { return recurrenceInfo_; }
    void SetRecurrenceInfo(const TSchedulerEventRecurrenceInfo& value);
    double ReminderDate() const;
    void SetReminderDate(double value);
    int ReminderMinutesBeforeStart() const;
    void SetReminderMinutesBeforeStart(int value);
    // Resources (resources/event_resources.cpp). ResourceID reads Null, one
    // identifier or the 0-based array of them that the stored blob holds;
    // writing stores two or more identifiers as the blob.
    virtual Variant GetResourceID() const;
    virtual void SetResourceID(const Variant& value);
    // True when the event belongs to two or more resources.
    bool GetShared() const;
    // Whether the event belongs to this resource (or, for an array, to any of
    // its elements); identifiers compare by value, Empty matches nothing.
    virtual bool IsSharedWithResource(const Variant& resourceID) const;
    bool IsSharedWithResource(const TSchedulerStorageResourceItem* item) const;
    void ShareWithResource(const Variant& resourceID);
    void ShareWithResource(const TSchedulerStorageResourceItem* item);
    void UnshareWithResource(const Variant& resourceID);
    void UnshareWithResource(const TSchedulerStorageResourceItem* item);
    // One resource becomes this one; a shared event gains it.
    void ReplaceResourceID(const Variant& resourceID);
    bool IsResourceEvent(const TSchedulerStorageResourceItem* item,
                         bool showEventsWithoutResource) const;
    // The first resource of the store, in its order, that the event belongs to.
    TSchedulerStorageResourceItem* GetResourceItem() const;
    // True when that first resource is read-only.
    bool ReadOnly() const;
    int State() const;
    void SetState(int value);
    int ActualStart() const;
    void SetActualStart(int value);
    int ActualFinish() const;
    void SetActualFinish(int value);

    // The record ID of the event's record; Null when it has none.
    Variant ID() const;
    bool IsEditing() const { return editCount_ > 0; }
    int EditCount() const { return editCount_; }
    bool IsNewEvent() const { return recordIndex_ == -1 && inNewEvents_; }
    int ValueCount() const;
    int RecordIndex() const { return recordIndex_; }
    int ListIndex() const { return listIndex_; }
    bool IsModified() const { return modified_; }
    void Modified() { modified_ = true; }

    // --- Value access -------------------------------------------------------
    virtual Variant GetValueByIndex(int index) const;
    virtual void SetValueByIndex(int index, const Variant& value);
    // The edit buffer's value while editing, else the record's; Empty and Null
    // give the default.
    Variant GetValueDef(const TCustomSchedulerStorageField* field,
                        const Variant& defaultValue) const;
    void SetValue(const TCustomSchedulerStorageField* field, const Variant& value);
    Variant GetEditValue(int index) const;
    void SetEditValue(int index, const Variant& value);

    Variant GetCustomFieldValueByName(const std::string& name) const;
    void SetCustomFieldValueByName(const std::string& name, const Variant& value);
    Variant GetCustomFieldValueByIndex(int index) const;
    void SetCustomFieldValueByIndex(int index, const Variant& value);
    Variant GetCustomFieldValue(const TCustomSchedulerStorageField* field) const;
    void SetCustomFieldValue(const TCustomSchedulerStorageField* field, const Variant& value);

    // --- Other operations ---------------------------------------------------
    virtual double TimeBias() const;
    bool IsRecurring() const;
    virtual bool GetIsFreeState() const { return State() == 0; }
    virtual Variant GetParentID() const;
    bool IsDayEvent(int day) const;
    bool IsDayEvent(double date) const;
    void GetStartFinishTime(double& start, double& finish) const;
    bool CheckTimeRange(int start, int finish) const;
    void UpdateTemporaryData() const;
    void InvalidateCache() { cacheValid_ = false; }

    virtual void Assign(const TSchedulerEvent& source);
    virtual void AssignAttributes(const TSchedulerEvent& source, bool assignTime);
    virtual void AssignDefaultValues();

    // The recurrence field as text (empty when it holds no text); whether it
    // is non-empty.
    virtual bool GetRecurrenceInfoValue(std::string& value) const;
    virtual void SetRecurrenceInfoValue(const std::string& value);

    // --- Editing cycle ------------------------------------------------------
    virtual void BeginEditing();
    // At the outermost level of a stored event, posts the buffered changes.
    virtual void EndEditing();
    // Hands a new event at edit level 1 to the store; false when it did not
    // become a record (an insert handler refused it: it is then freed). A
    // value that cannot be written raises; the event is then freed too.
    bool Post();
    // Drops the buffered changes. A cancelled new event is freed.
    void Cancel();
    void PostEditingData();

    // --- Deletion and recurrence --------------------------------------------
    // An occurrence becomes a deleted exception, a custom occurrence a deleted
    // one; any other event is deleted with its exceptions.
    virtual void Delete();
    bool HasExceptions() const;
    void DeleteExceptions();
    virtual void RemoveRecurrence();
    void MoveTo(double newStart);
    // The exceptions and custom occurrences of a pattern, in chain order.
    std::vector<TSchedulerEvent*> GetRecurrenceChain() const;
    void CheckRecurrenceLink(TSchedulerEvent* event);
    // The link CheckRecurrenceLink makes, for a caller that has made its
    // tests: the exception or custom occurrence heads this pattern's chain.
    void LinkException(TSchedulerEvent* event);
    void CheckRecurrenceLinkEx(TSchedulerEvent* event);
    // The pattern of an occurrence, exception or custom occurrence; none when
    // it has none or the store has freed it.
    TSchedulerEvent* Pattern() const { return pattern_.Get(); }
    // The cache goes with the link: null options are read from the pattern.
    void SetPattern(TSchedulerEvent* pattern) {
        pattern_ = TSchedulerEventLink(pattern);
        cacheValid_ = false;
    }
    TSchedulerEvent* NextException() const { return nextException_; }
    // The exception or custom occurrence of the chain that stands in for
    // occurrence number index; none when there is none.
    TSchedulerEvent* GetOccurrenceByIndex(int index) const;
    // The start of the occurrence that an exception or custom occurrence
    // replaces; Start for any other event (recurrence/event_occurrences.cpp).
    double GetOriginalDate() const;
    // What stands for a pattern's occurrence on the day of date
    // (recurrence/event_occurrences.cpp).
    TSchedulerOccurrence GetOccurrence(double date);

    // --- Actual time range --------------------------------------------------
    void CalculateActualTimeRange();
    void CalculateActualTimeRangePost();
    void SetActualTimeRange(double start, double finish);

    // --- Kept by the store --------------------------------------------------
    void SetRecordIndex(int index);
    void SetListIndex(int index) { listIndex_ = index; }
    void SetInNewEvents(bool value) { inNewEvents_ = value; }
    // The event was made in its store's memory for events.
    void SetInStoreMemory() { inStoreMemory_ = true; }
    // Marks an event that a list being emptied frees: it leaves no list.
    void SetFreedByList() { freedByList_ = true; }
    bool FreedByList() const { return freedByList_; }
    const Variant& CachedRecordID() const { return recordID_; }
    // Leaves the pattern's exception chain; a pattern lets go of its chain.
    void UnlinkFromSeries();
    // Forgets both links without touching the other events (before a rebuild).
    void ClearSeriesLinks();

protected:
    // An event viewing a record whose ID the caller has read already.
    TSchedulerEvent(TCustomSchedulerStorage* storage, int recordIndex, Variant recordID);
    // Fills the cache with what UpdateTemporaryData would read: the local
    // times, the options and the type.
    void SetTemporaryData(double start, double finish, int options, TEventType type) const;
    // Leaves the edit level a failed change opened.
    void AbandonEditLevel(bool outermost);
    // Sets or clears one option bit; whether it changed.
    bool SetOptionsFlag(int flag, bool value);
    int FieldIndex(const TCustomSchedulerStorageField* field) const;
    TEventType EventTypeUncached() const;
    // The record at the event's index is still the one it was set to.
    bool RecordStillOwn() const;

private:
    friend class TSchedulerEventLink;
    // Links to this event read none from now on (core/event_link.cpp).
    void ForgetAnchor();

    // Every stored record has one of these: the members are ordered to leave
    // no padding, and the parts every event has are held in place.
    TCustomSchedulerStorage* storage_;
    TSchedulerEvent* nextException_ = nullptr;
    TSchedulerEventLink pattern_;
    // Made by the first link to this event.
    TSchedulerEventAnchor* anchor_ = nullptr;
    mutable TSchedulerEventRecurrenceInfo recurrenceInfo_;
    // The values being edited, one per field; none outside an edit.
    std::unique_ptr<Variant[]> editValues_;
    Variant recordID_;
    mutable double cachedFinish_ = 0;
    mutable double cachedStart_ = 0;
    int editCount_ = 0;
    int recordIndex_;
    int listIndex_ = -1;
    mutable int cachedOptions_ = 0;
    mutable int cachedEventType_ = etNone;
    bool modified_ = false;
    bool inNewEvents_ = false;
    bool freedByList_ = false;
    bool inStoreMemory_ = false;
    mutable bool cacheValid_ = false;
};

} // namespace kelmo
