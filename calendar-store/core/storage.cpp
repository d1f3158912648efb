/*
 * Builds and tears down the calendar store and keeps its event objects in step with the record
 * table. A change of the table comes in through UpdateControl and leads to FullRefresh, where
 * DoRefresh matches the existing objects to the records by ID, makes or frees the rest and links
 * exceptions to their patterns again. Update brackets hold this back: while updateCount_ is above
 * 0 no rebuild runs and no listener is told, and the outermost EndUpdate posts, deletes and then
 * lets the change through. The flags refreshing_, loading_ and destroying_ together form the
 * updating mode, which blocks a nested rebuild and StorageChanged.
 */
#include "calendar-store/core/storage.h"

#include "calendar-store/core/errors.h"

#include <algorithm>
#include <exception>

namespace kelmo {

namespace {
// Stands in when the caller gives no clock. It has static lifetime, so the pointer kept in clock_
// stays valid for the store's whole life.
const SystemClock kSystemClock;
constexpr int kRemindersRefreshDelayMs = 100;
} // namespace

TCustomSchedulerStorage::TCustomSchedulerStorage(const ISchedulerClock* clock,
                                                 ISchedulerTimerService* timers)
    : clock_(clock ? clock : &kSystemClock), timers_(timers) {
    // Nothing refreshes or notifies while the parts are built.
    refreshing_ = true;
    // The order matters: the default fields come after the record table, because ItemAdded gives
    // the table an item for each field that joins. The virtual Create calls made here run this
    // class's versions, not a derived class's.
    resources_ = CreateResources();
    fields_ = CreateFields();
    customFields_ = CreateFields();
    dataController_ = std::make_unique<TSchedulerStorageDataController>(this);
    reminders_ = CreateReminders();
    CreateDefaultFields();
    refreshing_ = false;
}

// The timer goes first, since its callback holds this store. With destroying_ set, FullRefresh
// returns at once, so emptying the table and the fields below sets off no rebuild. Listeners hear
// StorageRemoved while the events and records still exist.
TCustomSchedulerStorage::~TCustomSchedulerStorage() {
    StopUpdateRemindersTimer();
    destroying_ = true;
    SendNotification(true);
    reminders_.reset();
    // The records go in one pass first: each field that leaves would
    // otherwise clear its values record by record.
    dataController_->SetRecordCount(0);
    customFields_->Clear();
    fields_->Clear();
    // The links are cut in all three lists before the first delete, so that no event is freed
    // while another still holds a link to it.
    for (std::vector<TSchedulerEvent*>* list : {&events_, &newEvents_, &detachedEvents_}) {
        for (TSchedulerEvent* event : *list)
            event->ClearSeriesLinks();
    }
    for (std::vector<TSchedulerEvent*>* list : {&events_, &newEvents_, &detachedEvents_}) {
        for (TSchedulerEvent* event : *list) {
            event->SetFreedByList();
            delete event;
        }
        list->clear();
    }
}

TSchedulerEvent* TCustomSchedulerStorage::CreateEventObject(int recordIndex) {
    // Placement new puts the object into a slot of the pool. The mark set next records where its
    // memory came from, so that it goes back through GiveEventMemory.
    auto* event = new (eventMemory_.Take()) TSchedulerEvent(this, recordIndex);
    event->SetInStoreMemory();
    return event;
}

void TCustomSchedulerStorage::Assign(const TCustomSchedulerStorage& source) {
    if (&source == this)
        return;
    AssignResources(source);
    customFields_->Assign(*source.customFields_);
    // Standard fields are paired by position, which fits because CreateDefaultFields adds them in
    // a fixed order. If one store has more of them, the surplus is left alone.
    const int count = std::min(fields_->Count(), source.fields_->Count());
    for (int i = 0; i < count; ++i)
        fields_->GetItem(i)->Assign(*source.fields_->GetItem(i));
}

std::unique_ptr<TSchedulerStorageFields> TCustomSchedulerStorage::CreateFields() {
    return std::make_unique<TSchedulerStorageFields>(this);
}

void TCustomSchedulerStorage::AddInternalField(TCustomSchedulerStorageField*& field,
                                               const TValueTypeClass& type) {
    field = static_cast<TSchedulerStorageFields&>(*fields_).Add();
    field->SetValueTypeClass(&type);
}

// The order of these calls fixes the field indexes, from 0 for caption_ to 16 for actualStart_.
// Custom fields follow from 17 on, and CanGetValueFromPattern relies on actualStart_ being the
// last standard field.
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

TCustomSchedulerStorageField*
TCustomSchedulerStorage::GetFieldByName(const std::string& name) const {
    return customFields_->FindFieldByName(name);
}

// Keeps items_ and the table's items parallel: a field's index is its position in both. A field
// that is already listed is ignored, which keeps a second call from adding a second table item.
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
    // The position is taken before the erase, because the table must drop the item at that same
    // place. The fields behind it then move down: with 17 removed, the former 18 becomes 17.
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
    CheckIndex(itemIndex, items_.size());
    if (recordIndex < 0 || recordIndex >= dataController_->RecordCount())
        return Variant::Null();
    return dataController_->GetValue(recordIndex, itemIndex);
}

void TCustomSchedulerStorage::SetValue(int recordIndex, int itemIndex, const Variant& value) {
    CheckIndex(itemIndex, items_.size());
    if (recordIndex == kDetachedRecordIndex)
        return;
    // An exception that leaves its series changes a pattern whose own values
    // stay as they were.
    if ((itemIndex == parentID_->Index() || itemIndex == eventType_->Index()) &&
        recordIndex >= 0 && recordIndex < RecordCount()) {
        // The old value is held by reference, so it has to be compared before the write below. A
        // Null old value is a first fill, not an event leaving its series, and does not raise the
        // listing version.
        const Variant& old = dataController_->GetValue(recordIndex, itemIndex);
        if (!old.IsNull() && !VarEquals(old, value))
            ++listingVersion_;
    }
    dataController_->SetValue(recordIndex, itemIndex, value);
}

std::unique_ptr<IOccurrenceCalculator>
TCustomSchedulerStorage::CreateOccurrenceCalculator(const TSchedulerEvent& event, double rangeStart,
                                                    double rangeFinish, bool reminderMode) const {
    // The namespace prefix is needed: without it the name would find this member function, which
    // takes the same arguments, and the call would recurse without end.
    return kelmo::CreateOccurrenceCalculator(event, rangeStart, rangeFinish, reminderMode);
}

bool TCustomSchedulerStorage::CanGetValueFromPattern(int itemIndex) const {
    // Type, start, finish, series data, resource and actual times are left out, so an occurrence
    // keeps its own value for them even when that is Null. The last test lets in the custom
    // fields.
    return itemIndex == caption_->Index() || itemIndex == labelColor_->Index() ||
           itemIndex == location_->Index() || itemIndex == message_->Index() ||
           itemIndex == options_->Index() || itemIndex == reminderDate_->Index() ||
           itemIndex == reminderMinutesBeforeStart_->Index() || itemIndex == state_->Index() ||
           itemIndex > actualStart_->Index();
}

Variant TCustomSchedulerStorage::GetRecordID(int recordIndex) const {
    if (recordIndex >= dataController_->RecordCount())
        return Variant::Null();
    return dataController_->GetRecordID(recordIndex);
}

void TCustomSchedulerStorage::BeginUpdate() {
    BeginUpdateDataController();
}

// Posting and deleting happen while the count is still 1, so the changes they make neither rebuild
// nor notify one by one. Later steps run even if an earlier one threw; the first failure is kept
// and raised once the bracket is closed. An inner call skips straight to lowering the count.
void TCustomSchedulerStorage::EndUpdate() {
    std::exception_ptr failure;
    if (updateCount_ == 1) {
        try {
            PostEvents();
        } catch (...) {
            failure = std::current_exception();
        }
        // The marked records go even when a post failed: their event objects
        // are already gone.
        if (!deletedRecords_.empty()) {
            // The list is emptied before the deletion starts, so a failure there leaves no stale
            // record indexes for the next bracket.
            std::vector<int> records;
            records.swap(deletedRecords_);
            try {
                dataController_->DeleteRecords(std::move(records));
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
    try {
        EndUpdateDataController();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // Inner brackets pass here too; the count check leaves the flag standing for the outermost
    // one.
    if (replaced_ && updateCount_ == 0)
        TellCalendarReplaced();
    if (failure)
        std::rethrow_exception(failure);
    if (changed_)
        Changed();
}

void TCustomSchedulerStorage::EndUpdateAfterFailure() noexcept {
    try {
        EndUpdate();
    } catch (...) {
        // The failure that is already on its way to the caller wins.
    }
}

void TCustomSchedulerStorage::BeginUpdateDataController() {
    ++updateCount_;
    dataController_->BeginUpdate();
}

void TCustomSchedulerStorage::EndUpdateDataController() {
    // A call without a matching BeginUpdate is ignored, so the count cannot fall below 0.
    if (updateCount_ == 0)
        return;
    // The count drops before the table closes its own bracket: a rebuild set off by that must find
    // it at 0, or DoRefresh would return early.
    --updateCount_;
    dataController_->EndUpdate();
}

void TCustomSchedulerStorage::Changed() {
    // While the table is locked the change is only remembered; EndUpdate sees the flag and calls
    // this again.
    changed_ = GetIsLocked();
    if (!changed_)
        SendNotification(false);
}

void TCustomSchedulerStorage::LayoutChanged() {
    SendNotification(false);
}

void TCustomSchedulerStorage::UpdateControl(TDataChangeKind kind) {
    if (kind == TDataChangeKind::DataChanged || kind == TDataChangeKind::UpdateRecord)
        FullRefresh();
}

void TCustomSchedulerStorage::FullRefresh() {
    if (GetIsUpdatingMode())
        return;
    refreshing_ = true;
    try {
        DoRefresh();
    } catch (...) {
        refreshing_ = false;
        throw;
    }
    // Must be cleared before the notification, which SendNotification would otherwise hold back as
    // part of the updating mode. The catch above clears it for a like reason: left set, it would
    // block every later refresh.
    refreshing_ = false;
    SendNotification(false);
}

// Carries event objects over by record ID, so that pointers held by views stay good. If the
// objects have IDs 1, 2, 3 and the table now has 1, 3, 4, the objects of 1 and 3 move to positions
// 0 and 1, 4 gets a new object and that of 2 is freed.
void TCustomSchedulerStorage::DoRefresh() {
    reminders_->StzaZevirs();
    if (updateCount_ >= 1)
        return;
    FreeDetachedEvents();
    // With invalid data settings the count is 0, so the events list ends up empty and every old
    // object is treated as a leftover.
    const int count = IsDataSettingsValid() ? dataController_->RecordCount() : 0;

    std::vector<TSchedulerEvent*> old;
    old.swap(events_);
    // The chains are rebuilt from scratch below.
    for (TSchedulerEvent* event : old)
        event->ClearSeriesLinks();
    // The list is mostly in the order of the IDs already: a change of one
    // event then costs no sort.
    const auto byID = [](TSchedulerEvent* a, TSchedulerEvent* b) {
        // Compares the IDs kept in the objects, because their record indexes may no longer fit the
        // changed table.
        return VarCompare(a->CachedRecordID(), b->CachedRecordID()) < 0;
    };
    if (!std::is_sorted(old.begin(), old.end(), byID))
        std::stable_sort(old.begin(), old.end(), byID);
    // Runs parallel to old. With duplicate IDs it makes each record take a different object, and
    // the stable sort hands them out in their former order.
    std::vector<char> reused(old.size(), 0);
    // The records' types in a pass of their own: after a load the records
    // are out of the cache, and reads that wait on nothing else overlap.
    std::vector<int> types(count);
    for (int i = 0; i < count; ++i) {
        const Variant& type = dataController_->GetValue(i, eventType_->Index());
        types[i] = type.IsEmptyOrNull() ? etNone : type.ToInt();
    }
    events_.assign(count, nullptr);
    NoteEventsChanged();
    SeriesParts series;
    for (int i = 0; i < count; ++i) {
        const Variant& id = dataController_->GetRecordID(i);
        auto it = std::lower_bound(old.begin(), old.end(), id,
                                   [](TSchedulerEvent* e, const Variant& key) {
                                       return VarCompare(e->CachedRecordID(), key) < 0;
                                   });
        // Equal IDs sit together; take the first of them not taken yet.
        TSchedulerEvent* event = nullptr;
        for (; it != old.end() && VarEquals((*it)->CachedRecordID(), id); ++it) {
            const std::size_t at = it - old.begin();
            if (!reused[at]) {
                reused[at] = 1;
                event = *it;
                break;
            }
        }
        // The index has to be set before the type and parent are read below, since RebuiltValue
        // finds the record through it.
        if (event)
            event->SetRecordIndex(i);
        else
            event = CreateEventObject(i);
        event->SetListIndex(i);
        events_[i] = event;
        const TEventType type = static_cast<TEventType>(
            event->IsEditing() ? RebuiltValue(*event, *eventType_, 0).ToInt() : types[i]);
        if (type == etPattern)
            series.patterns.push_back({event->CachedRecordID(), event});
        else if (type == etException || type == etCustom)
            series.exceptions.push_back({event, RebuiltValue(*event, *parentID_, -2)});
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (reused[i])
            continue;
        TSchedulerEvent* leftover = old[i];
        // Dropped here so that the store does not keep a pointer to an object that is about to be
        // freed or detached.
        if (leftover == lastEditedEvent_)
            lastEditedEvent_ = nullptr;
        leftover->SetListIndex(-1);
        if (leftover->IsEditing()) {
            // Still inside its own post: freed by a later rebuild.
            leftover->SetRecordIndex(kDetachedRecordIndex);
            detachedEvents_.push_back(leftover);
        } else {
            leftover->SetFreedByList();
            delete leftover;
        }
    }
    LinkPatternsToExceptions(series);
    if (reminders_->Active())
        StartUpdateRemindersTimer();
}

// Frees the events whose edit has ended since they were detached; those still being edited wait
// for the next rebuild.
void TCustomSchedulerStorage::FreeDetachedEvents() {
    std::vector<TSchedulerEvent*> keep;
    for (TSchedulerEvent* event : detachedEvents_) {
        if (event->IsEditing()) {
            keep.push_back(event);
        } else {
            event->SetFreedByList();
            delete event;
        }
    }
    detachedEvents_.swap(keep);
}

Variant TCustomSchedulerStorage::RebuiltValue(const TSchedulerEvent& event,
                                              const TCustomSchedulerStorageField& field,
                                              const Variant& defaultValue) const {
    // An event being edited reads its edit buffer.
    if (event.IsEditing())
        return event.GetValueDef(&field, defaultValue);
    // Straight from the record, without filling the event's cache of times
    // and options: a rebuild after a load meets every event.
    const Variant& value = dataController_->GetValue(event.RecordIndex(), field.Index());
    return value.IsEmptyOrNull() ? defaultValue : value;
}

void TCustomSchedulerStorage::LinkPatternsToExceptions(SeriesParts& series) {
    // Each exception joins the head of its pattern's chain, taken in list
    // order, as if every pattern had been offered every other event.
    auto& patterns = series.patterns;
    if (patterns.empty() || series.exceptions.empty())
        return;
    // Records mostly lie in the order of their IDs.
    const auto byID = [](const auto& a, const auto& b) { return VarCompare(a.first, b.first) < 0; };
    if (!std::is_sorted(patterns.begin(), patterns.end(), byID))
        std::stable_sort(patterns.begin(), patterns.end(), byID);
    // Because each exception goes to the head, a chain runs against list order: A and then B for
    // one pattern give B, A.
    for (const auto& [event, parentID] : series.exceptions) {
        auto it = std::lower_bound(
            patterns.begin(), patterns.end(), parentID,
            [](const auto& pattern, const Variant& key) { return VarCompare(pattern.first, key) < 0; });
        // The search yields the first pattern whose ID is not less than the key, so equality must
        // be checked: parent 7 among patterns 5 and 9 lands on 9 and is turned down. Such an
        // exception stays unlinked.
        if (it != patterns.end() && it->second != event && VarEquals(it->first, parentID))
            it->second->LinkException(event);
    }
}

void TCustomSchedulerStorage::StartUpdateRemindersTimer() {
    // A pending timer is kept, not restarted, so the delay counts from the first rebuild and a
    // steady run of rebuilds cannot put the refresh off forever.
    if (remindersTimer_ || !reminders_->Active() || !timers_)
        return;
    remindersTimer_ =
        timers_->StartTimer(kRemindersRefreshDelayMs, [this] { UpdateRemindersTimerEvent(); });
}

void TCustomSchedulerStorage::StopUpdateRemindersTimer() {
    remindersTimer_.reset();
}

void TCustomSchedulerStorage::UpdateRemindersTimerEvent() {
    // The service's timers repeat, and stopping first makes this one fire once. It also clears
    // remindersTimer_, so that a new one can be started during the refresh. Active is asked again
    // because it may have changed during the delay.
    StopUpdateRemindersTimer();
    if (reminders_->Active())
        reminders_->Refresh();
}

void TCustomSchedulerStorage::SetStoreUsingGlobalTime(bool value) {
    if (value == storeUsingGlobalTime_)
        return;
    storeUsingGlobalTime_ = value;
    // Minutes become days: a bias of 300 gives 300 / 1440, about 0.208. The bias is read at this
    // moment and then kept.
    timeBias_ = value ? clock_->TimeZoneBiasMinutes() / 1440.0 : 0.0;
    NoteEventsChanged();
    ++listingVersion_;
    Changed();
}

void TCustomSchedulerStorage::SetOnFilterEvent(TSchedulerFilterEventEvent handler) {
    onFilterEvent_ = std::move(handler);
    // A new filter can change which events are listed without touching a record, so lists filled
    // earlier must be told by version to list again.
    ++listingVersion_;
    SendNotification(false);
}

void TCustomSchedulerStorage::SendNotification(bool isRemoved) {
    if (updateCount_ != 0)
        return;
    TellListeners([&](ISchedulerStorageListener& listener) {
        // Removal is tested first because the destructor sends it with destroying_ set, and the
        // updating mode would otherwise silence it.
        if (isRemoved) {
            listener.StorageRemoved(this);
        } else if (!GetIsUpdatingMode()) {
            changed_ = false;
            listener.StorageChanged(this);
        }
    });
}

void TCustomSchedulerStorage::NoteCalendarReplaced() {
    replaced_ = true;
    if (updateCount_ == 0)
        TellCalendarReplaced();
}

void TCustomSchedulerStorage::TellCalendarReplaced() {
    // Cleared before the listeners are told, so that one which opens and closes an update bracket
    // does not set off the same notice again.
    replaced_ = false;
    TellListeners([this](ISchedulerStorageListener& listener) { listener.CalendarReplaced(this); });
}

void TCustomSchedulerStorage::AddListener(ISchedulerStorageListener* listener) {
    // A listener is kept once however often it is added, so it hears each notice once and a single
    // RemoveListener is enough.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TCustomSchedulerStorage::RemoveListener(ISchedulerStorageListener* listener) {
    // May be called by a listener while it is being told: TellListeners walks backwards, so
    // erasing the current entry shifts only those already told. An unknown listener changes
    // nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

} // namespace kelmo
