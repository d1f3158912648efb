/*
 * Reads and writes one calendar event as the values of a record in the store. The field setters go
 * through SetValueByIndex, which works inside a nested edit level, so that writes made within an
 * outer edit are posted together; most getters go through GetValueDef, which prefers a pending
 * value and falls back to a default. Times are stored with the time bias added and handed out
 * without it. Start, finish, options and type are cached; a changed value drops the cache and the
 * next read refills it.
 */
#include "calendar-store/core/event.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kelmo {

// Cuts toward zero, so 45000.9 gives 45000 and -1.5 gives -1. NaN reads as day 0, and the limits
// are tested first because casting a double outside the range of int is undefined.
int WholeDays(double date) {
    if (std::isnan(date))
        return 0;
    const double days = std::trunc(date);
    if (days <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (days >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(days);
}

// Cuts a time to whole minutes, but rounds to milliseconds first so that floating-point noise
// cannot cost a minute: 0.35416666666 gives 30600000 ms and so 510 minutes, which is 8:30. 8:30:59
// gives 510 as well.
double RoundTime(double t) {
    const double days = std::trunc(t);
    const auto ms = static_cast<long long>(std::llround(std::fabs(t - days) * 86400000.0));
    const long long minutes = ms / 60000;
    return days + static_cast<double>(minutes) / 1440.0;
}

TSchedulerEvent::TSchedulerEvent(TCustomSchedulerStorage* storage, int recordIndex)
    : TSchedulerEvent(storage, recordIndex,
                      recordIndex >= 0 ? storage->GetRecordID(recordIndex) : Variant::Null()) {
}

TSchedulerEvent::TSchedulerEvent(TCustomSchedulerStorage* storage, int recordIndex,
                                 Variant recordID)
    : storage_(storage), recurrenceInfo_(this), recordID_(std::move(recordID)),
      recordIndex_(recordIndex) {
}

// The destructor calls the store, so the store must outlive its events.
TSchedulerEvent::~TSchedulerEvent() {
    ForgetAnchor();
    UnlinkFromSeries();
    storage_->DoDestroyEvent(this);
}

// A destroying delete gets the object still alive and has to run the destructor itself. The store
// and the memory flag are read first, as the members are gone afterwards.
void TSchedulerEvent::operator delete(TSchedulerEvent* event, std::destroying_delete_t) {
    TCustomSchedulerStorage* storage = event->storage_;
    const bool inStoreMemory = event->inStoreMemory_;
    event->~TSchedulerEvent();
    if (inStoreMemory)
        storage->GiveEventMemory(event);
    else
        ::operator delete(event);
}

int TSchedulerEvent::FieldIndex(const TCustomSchedulerStorageField* field) const {
    return field->Index();
}

// --- Value access -------------------------------------------------------------

Variant TSchedulerEvent::GetValueByIndex(int index) const {
    // A Null in a column after ActualFinish may be answered by the series' pattern, where the
    // store allows it; columns up to ActualFinish are answered as stored, Null included. This
    // reads the record, not the pending edit values.
    Variant value = storage_->GetValue(recordIndex_, index);
    if (!value.IsNull() || index <= storage_->ActualFinishField()->Index() ||
        !storage_->CanGetValueFromPattern(index))
        return value;
    const TSchedulerEvent* pattern = Pattern();
    return pattern ? pattern->GetValueByIndex(index) : value;
}

void TSchedulerEvent::SetValueByIndex(int index, const Variant& value) {
    CheckIndex(index, ValueCount());
    // During an edit the comparison is with the pending value. With A stored and B pending,
    // setting A must still be written; compared with the record it would count as no change and B
    // would stay.
    const Variant current = IsEditing() ? editValues_[index] : GetValueByIndex(index);
    if (VarSameKindEquals(current, value))
        return;
    modified_ = true;
    const int recordCount = storage_->RecordCount();
    BeginEditing();
    editValues_[index] = value;
    // The cache is dropped before EndEditing so that a read during the post sees the new value,
    // and again after it, as such a read may have refilled the cache.
    cacheValid_ = false;
    storage_->NoteEventsChanged();
    EndEditing();
    cacheValid_ = false;
    // A changed count means that records were added or removed during the post, so recordIndex_
    // may now name another event's record. It is given up unless the ID found there is still this
    // event's.
    if (storage_->RecordCount() != recordCount && !RecordStillOwn())
        recordIndex_ = kDetachedRecordIndex;
}

bool TSchedulerEvent::RecordStillOwn() const {
    // The range comes first because the list may have shrunk below the index; the ID is compared
    // because another record may have moved into this position.
    return recordIndex_ >= 0 && recordIndex_ < storage_->RecordCount() &&
           VarEquals(storage_->GetRecordID(recordIndex_), recordID_);
}

Variant TSchedulerEvent::GetValueDef(const TCustomSchedulerStorageField* field,
                                     const Variant& defaultValue) const {
    const int index = FieldIndex(field);
    // An edit in progress answers from editValues_ alone, so a Null there gives the default and is
    // not looked up in the pattern.
    Variant value = IsEditing() ? editValues_[index] : GetValueByIndex(index);
    return value.IsEmptyOrNull() ? defaultValue : value;
}

void TSchedulerEvent::SetValue(const TCustomSchedulerStorageField* field, const Variant& value) {
    SetValueByIndex(FieldIndex(field), value);
}

Variant TSchedulerEvent::GetEditValue(int index) const {
    CheckIndex(index, ValueCount());
    return IsEditing() ? editValues_[index] : Variant::Null();
}

void TSchedulerEvent::SetEditValue(int index, const Variant& value) {
    CheckIndex(index, ValueCount());
    if (IsEditing()) {
        editValues_[index] = value;
        cacheValid_ = false;
        storage_->NoteEventsChanged();
    }
}

Variant TSchedulerEvent::GetCustomFieldValueByName(const std::string& name) const {
    const TCustomSchedulerStorageField* field = storage_->GetFieldByName(name);
    if (!field)
        SchedulerError(errors::InvalidFieldName);
    return GetValueDef(field, Variant::Null());
}

void TSchedulerEvent::SetCustomFieldValueByName(const std::string& name, const Variant& value) {
    const TCustomSchedulerStorageField* field = storage_->GetFieldByName(name);
    if (!field)
        SchedulerError(errors::InvalidFieldName);
    SetValueByIndex(field->Index(), value);
}

Variant TSchedulerEvent::GetCustomFieldValueByIndex(int index) const {
    return GetValueDef(storage_->CustomFields().GetItem(index), Variant::Null());
}

void TSchedulerEvent::SetCustomFieldValueByIndex(int index, const Variant& value) {
    SetValueByIndex(storage_->CustomFields().GetItem(index)->Index(), value);
}

Variant TSchedulerEvent::GetCustomFieldValue(const TCustomSchedulerStorageField* field) const {
    // A field of another store carries an index into that store's columns, which here would name
    // an unrelated value.
    if (!field || field->Storage() != storage_)
        SchedulerError(errors::InvalidCustomField);
    return GetValueByIndex(field->Index());
}

void TSchedulerEvent::SetCustomFieldValue(const TCustomSchedulerStorageField* field,
                                          const Variant& value) {
    if (!field || field->Storage() != storage_)
        SchedulerError(errors::InvalidCustomField);
    SetValueByIndex(field->Index(), value);
}

int TSchedulerEvent::ValueCount() const {
    return storage_->GetFieldCount();
}

Variant TSchedulerEvent::ID() const {
    if (recordIndex_ < 0)
        return Variant::Null();
    return storage_->GetRecordID(recordIndex_);
}

// --- Cache -------------------------------------------------------------------

void TSchedulerEvent::UpdateTemporaryData() const {
    const double bias = TimeBias();
    cachedStart_ = GetValueDef(storage_->StartField(), Variant(0.0)).ToDouble() - bias;
    cachedFinish_ = GetValueDef(storage_->FinishField(), Variant(0.0)).ToDouble() - bias;
    // Null options are taken from the pattern, except by a pattern itself. The test against this
    // prevents endless recursion: Options on the same event would call this method again while
    // cacheValid_ is still false. EventTypeUncached is used for the same reason.
    const Variant options = GetValueDef(storage_->OptionsField(), Variant::Null());
    if (!options.IsNull())
        cachedOptions_ = options.ToInt();
    else if (const TSchedulerEvent* pattern = Pattern();
             pattern && pattern != this && EventTypeUncached() != etPattern)
        cachedOptions_ = pattern->Options();
    else
        cachedOptions_ = 0;
    cachedEventType_ = EventTypeUncached();
    cacheValid_ = true;
}

void TSchedulerEvent::SetTemporaryData(double start, double finish, int options,
                                       TEventType type) const {
    // Start and Finish hand these times out as they are, so they must come with the time bias
    // already taken off.
    cachedStart_ = start;
    cachedFinish_ = finish;
    cachedOptions_ = options;
    cachedEventType_ = type;
    cacheValid_ = true;
}

TEventType TSchedulerEvent::EventTypeUncached() const {
    return static_cast<TEventType>(GetValueDef(storage_->EventTypeField(), Variant(0)).ToInt());
}

// --- Properties ----------------------------------------------------------------

std::string TSchedulerEvent::Caption() const {
    return GetValueDef(storage_->CaptionField(), Variant::Null()).ToString();
}

void TSchedulerEvent::SetCaption(const std::string& value) {
    SetValue(storage_->CaptionField(), Variant(value));
}

TEventType TSchedulerEvent::EventType() const {
    if (!cacheValid_)
        UpdateTemporaryData();
    return static_cast<TEventType>(cachedEventType_);
}

void TSchedulerEvent::SetEventType(TEventType value) {
    // The old type is read before the write, as only a change from another type to etNone resets
    // the recurrence data.
    const TEventType old = EventTypeUncached();
    SetValue(storage_->EventTypeField(), Variant(static_cast<int>(value)));
    if (value == etNone && old != etNone)
        recurrenceInfo_.AssignDefaultValues();
}

double TSchedulerEvent::Start() const {
    if (!cacheValid_)
        UpdateTemporaryData();
    return cachedStart_;
}

void TSchedulerEvent::SetStart(double value) {
    cachedStart_ = RoundTime(value);
    // Kept in a local because SetValue can drop the cache, and a read during the post can refill
    // cachedStart_.
    const double start = cachedStart_;
    SetValue(storage_->StartField(), Variant::Date(start + TimeBias()));
    // The reminder moves with the start: for 45000.375 (9:00) and 15 minutes it falls at 8:45 on
    // day 45000. The dismiss date then becomes 44999, the day before the reminder's day.
    SetReminderDate(start - ReminderMinutesBeforeStart() / 1440.0);
    recurrenceInfo_.SetDismissDate(std::trunc(ReminderDate()) - 1);
}

double TSchedulerEvent::Finish() const {
    if (!cacheValid_)
        UpdateTemporaryData();
    return cachedFinish_;
}

void TSchedulerEvent::SetFinish(double value) {
    cachedFinish_ = RoundTime(value);
    SetValue(storage_->FinishField(), Variant::Date(cachedFinish_ + TimeBias()));
}

double TSchedulerEvent::Duration() const {
    // Rounding removes the noise of subtracting large day numbers: 9:00 to 9:30 may come out
    // slightly below 30/1440 and still counts as 30 minutes.
    return RoundTime(Finish() - Start());
}

void TSchedulerEvent::SetDuration(double value) {
    SetFinish(Start() + RoundTime(value));
}

int TSchedulerEvent::LabelColor() const {
    return GetValueDef(storage_->LabelColorField(), Variant(clDefault)).ToInt();
}

void TSchedulerEvent::SetLabelColor(int value) {
    SetValue(storage_->LabelColorField(), Variant(value));
}

std::string TSchedulerEvent::Location() const {
    return GetValueDef(storage_->LocationField(), Variant::Null()).ToString();
}

void TSchedulerEvent::SetLocation(const std::string& value) {
    SetValue(storage_->LocationField(), Variant(value));
}

std::string TSchedulerEvent::Message() const {
    return GetValueDef(storage_->MessageField(), Variant::Null()).ToString();
}

void TSchedulerEvent::SetMessage(const std::string& value) {
    SetValue(storage_->MessageField(), Variant(value));
}

int TSchedulerEvent::Options() const {
    if (!cacheValid_)
        UpdateTemporaryData();
    return cachedOptions_;
}

bool TSchedulerEvent::SetOptionsFlag(int flag, bool value) {
    // Options may come from the pattern, so the write puts the whole set on this event, not the
    // flag alone. The change is worked out before SetValue, which can drop and refill
    // cachedOptions_.
    const int old = Options();
    cachedOptions_ = value ? (old | flag) : (old & ~flag);
    const bool changed = cachedOptions_ != old;
    SetValue(storage_->OptionsField(), Variant(cachedOptions_));
    return changed;
}

void TSchedulerEvent::SetAllDayEvent(bool value) {
    if (!SetOptionsFlag(optAllDayEvent, value))
        return;
    if (value) {
        // The finish goes back to its own midnight but stays at least one day after the start:
        // 10:00 to 11:00 on day 45000 becomes 45000 to 45001, and a finish at 45002.5 becomes
        // 45002.
        const double start = std::trunc(Start());
        SetStart(start);
        const double finishDay = std::trunc(Finish());
        SetFinish(finishDay > start ? finishDay : start + 1);
    } else {
        const double finishDay = std::trunc(Finish());
        SetStart(std::trunc(Start()) + 8.0 / 24);
        SetFinish(finishDay + 8.5 / 24);
    }
}

Variant TSchedulerEvent::GetParentID() const {
    return GetValueDef(storage_->ParentIDField(), Variant(-2));
}

void TSchedulerEvent::SetParentID(const Variant& value) {
    SetValue(storage_->ParentIDField(), value);
}

int TSchedulerEvent::RecurrenceIndex() const {
    return GetValueDef(storage_->RecurrenceIndexField(), Variant(0)).ToInt();
}

void TSchedulerEvent::SetRecurrenceIndex(int value) {
    SetValue(storage_->RecurrenceIndexField(), Variant(value));
}

void TSchedulerEvent::SetRecurrenceInfo(const TSchedulerEventRecurrenceInfo& value) {
    recurrenceInfo_.Assign(value);
}

double TSchedulerEvent::ReminderDate() const {
    const Variant value = GetValueDef(storage_->ReminderDateField(), Variant::Null());
    // Start has the bias taken off already, so only a stored date needs it subtracted.
    return value.IsNull() ? Start() : value.ToDouble() - TimeBias();
}

void TSchedulerEvent::SetReminderDate(double value) {
    SetValue(storage_->ReminderDateField(), Variant::Date(value + TimeBias()));
}

int TSchedulerEvent::ReminderMinutesBeforeStart() const {
    return GetValueDef(storage_->ReminderMinutesBeforeStartField(), Variant(-2)).ToInt();
}

void TSchedulerEvent::SetReminderMinutesBeforeStart(int value) {
    // The date is moved before the new minutes are written, because the comparison needs the old
    // ones. With the start at 45000.5 and 30 minutes, the reminder falls at 11:30.
    if (value != ReminderMinutesBeforeStart())
        SetReminderDate(Start() - value / 1440.0);
    SetValue(storage_->ReminderMinutesBeforeStartField(), Variant(value));
}

int TSchedulerEvent::State() const {
    return GetValueDef(storage_->StateField(), Variant(0)).ToInt();
}

void TSchedulerEvent::SetState(int value) {
    SetValue(storage_->StateField(), Variant(value));
}

int TSchedulerEvent::ActualStart() const {
    return GetValueDef(storage_->ActualStartField(), Variant(0)).ToInt();
}

void TSchedulerEvent::SetActualStart(int value) {
    SetValue(storage_->ActualStartField(), Variant(value));
}

int TSchedulerEvent::ActualFinish() const {
    return GetValueDef(storage_->ActualFinishField(), Variant(0)).ToInt();
}

void TSchedulerEvent::SetActualFinish(int value) {
    SetValue(storage_->ActualFinishField(), Variant(value));
}

// --- Other operations ------------------------------------------------------------

double TSchedulerEvent::TimeBias() const {
    return storage_->TimeBias();
}

bool TSchedulerEvent::IsRecurring() const {
    const TEventType type = EventType();
    return type == etPattern || type == etOccurrence || type == etException || type == etCustom;
}

bool TSchedulerEvent::IsDayEvent(int day) const {
    const double finish = Finish();
    const int startDay = WholeDays(Start());
    // The finish is exclusive, so an event from day 45000 to 45001.0 does not touch day 45001. The
    // second test keeps an event of no length at midnight: start and finish both 45000.0 still
    // belong to day 45000.
    return (startDay <= day && day < finish) || (day == finish && day == startDay);
}

bool TSchedulerEvent::IsDayEvent(double date) const {
    return IsDayEvent(WholeDays(date));
}

void TSchedulerEvent::GetStartFinishTime(double& start, double& finish) const {
    start = Start();
    finish = Finish();
}

bool TSchedulerEvent::CheckTimeRange(int start, int finish) const {
    // Both ends count. The actual days have the time bias in them, so start and finish must be
    // days of stored time too.
    return finish >= ActualStart() && start <= ActualFinish();
}

void TSchedulerEvent::Assign(const TSchedulerEvent& source) {
    // Asked before BeginEditing, since afterwards an edit is open in either case. On failure it
    // decides between cancelling the edit and only leaving this level.
    const bool outermost = !IsEditing();
    BeginEditing();
    try {
        const int count = std::min(ValueCount(), source.ValueCount());
        for (int i = 0; i < count; ++i)
            SetValueByIndex(i, source.GetValueByIndex(i));
        // The copied times carry the source's bias, so they are written again with this event's
        // own. This follows the loop because SetStart works out the reminder date from the minutes
        // just copied.
        SetStart(source.Start());
        SetFinish(source.Finish());
    } catch (...) {
        AbandonEditLevel(outermost);
        throw;
    }
    cacheValid_ = false;
    EndEditing();
}

void TSchedulerEvent::AbandonEditLevel(bool outermost) {
    // Half of a change is never posted: the outermost level drops it, an
    // inner level leaves it to the edit around it.
    if (outermost)
        Cancel();
    else
        EndEditing();
}

void TSchedulerEvent::AssignAttributes(const TSchedulerEvent& source, bool assignTime) {
    BeginEditing();
    // The times come before the reminder minutes, so that a change of minutes counts the reminder
    // date from the new start.
    if (assignTime) {
        SetStart(source.Start());
        SetFinish(source.Finish());
    }
    SetCaption(source.Caption());
    SetMessage(source.Message());
    SetState(source.State());
    SetLabelColor(source.LabelColor());
    SetResourceID(source.GetResourceID());
    SetReminder(source.Reminder());
    SetReminderMinutesBeforeStart(source.ReminderMinutesBeforeStart());
    EndEditing();
}

void TSchedulerEvent::AssignDefaultValues() {
    const ISchedulerStorageReminders& reminders = storage_->StorageReminders();
    // Turning the all-day flag off can move the times to 8:00 and 8:30, so it comes before the
    // start and finish are set.
    SetAllDayEvent(false);
    SetCaption("");
    SetEnabled(true);
    SetEventType(etNone);
    SetLabelColor(clDefault);
    SetLocation("");
    SetMessage("");
    SetRecurrenceIndex(-1);
    SetReminder(reminders.DefaultReminder());
    // Set before the start, so that SetStart places the reminder with these minutes.
    SetReminderMinutesBeforeStart(reminders.DefaultMinutesBeforeStart());
    SetStart(storage_->Clock().Now());
    SetFinish(Start() + DefaultEventDuration);
    SetState(2);
    // Comes last and without condition: SetEventType resets this only when the type changed, and
    // SetStart has just written a dismiss date into it.
    recurrenceInfo_.AssignDefaultValues();
}

bool TSchedulerEvent::GetRecurrenceInfoValue(std::string& value) const {
    // The field holds any value a stream brings; one that is no text (an
    // array, a number) reads as none, so the record reads as the default.
    const Variant stored = GetValueDef(storage_->RecurrenceInfoField(), Variant::Null());
    value = stored.IsString() || stored.IsWideString() ? stored.ToString() : std::string();
    return !value.empty();
}

void TSchedulerEvent::SetRecurrenceInfoValue(const std::string& value) {
    SetValue(storage_->RecurrenceInfoField(), Variant(value));
}

// --- Actual time range -------------------------------------------------------------

void TSchedulerEvent::SetActualTimeRange(double start, double finish) {
    // Kept as whole days of stored time for CheckTimeRange. A finish at midnight, 45001.0 with no
    // bias, gives day 45001, so that day still matches there.
    SetActualStart(WholeDays(start + TimeBias()));
    SetActualFinish(WholeDays(finish + TimeBias()));
}

} // namespace kelmo
