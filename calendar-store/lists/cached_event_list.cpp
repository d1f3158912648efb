/*
 * Keeps a view's copies of stored events in step with the visible items, the selection and the
 * clones that stand in for selected copies during a drag. A re-fill runs through Init, which
 * widens the range, and Changed, which rebuilds absoluteItems_, restores the selection and remakes
 * the clones in clone mode; RelistChanged does the like for single changed events. Edits flow back
 * through PostEvent or PostClones into the stored event or a new one. absoluteItems_ holds bare
 * pointers, so whatever frees copies or clones must also purge or rebuild it. BeforeUpdate has to
 * come before Init, SetSelStart and SetSelFinish, which read the span it computes.
 */
#include "calendar-store/lists/cached_event_list.h"

#include "calendar-store/core/errors.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resource_id_codec.h"
#include "calendar-store/resources/resources.h"

#include <algorithm>
#include <cmath>

namespace kelmo {

TSchedulerCachedEventList::TSchedulerCachedEventList()
    : clones_(std::make_unique<TSchedulerFilteredEventList>()),
      selection_(std::make_unique<TSchedulerEventSelection>(this)) {
}

TSchedulerCachedEventList::~TSchedulerCachedEventList() {
    // The clones clear marks on the copies, so they go first.
    FreeClones();
    // The selection hands out pointers to copies, so it goes before the copies themselves are
    // destroyed.
    selection_.reset();
    DestroyItems();
}

void TSchedulerCachedEventList::Init(double start, double finish,
                                     TCustomSchedulerStorage* storage) {
    // DoClear frees the clones, so their presence is noted before the base class runs; Changed
    // reads the flag afterwards to make them again.
    cloneMode_ = clones_->GetCount() > 0;
    // A range of 10 to 11 with a necessary span of 9.5 to 10.25 becomes 9.5 to 11: the range can
    // grow but never shrink here.
    if (necessarySpanKnown_) {
        start = std::min(start, necessaryStart_);
        finish = std::max(finish, necessaryFinish_);
    }
    TSchedulerFilteredEventList::Init(start, finish, storage);
    CalculateTimeBias();
}

void TSchedulerCachedEventList::CalculateTimeBias() {
    // The list's zone is the current one, whose bias against itself is 0.
    timeBias_ = Storage() && Storage()->StoreUsingGlobalTime() ? Storage()->TimeBias() : 0.0;
}

bool TSchedulerCachedEventList::CheckEventVisibility(TSchedulerEvent* event,
                                                     bool includeUnassigned) const {
    return ShowsResource(event->GetResourceID(), includeUnassigned);
}

bool TSchedulerCachedEventList::Shows(const TCopyValues& values) const {
    // What GetResourceID reads of these values.
    const Variant& stored = values[Storage()->ResourceIDField()->Index()];
    // An Empty field becomes Null first, because ShowsResource recognises only Null as an event
    // without a resource.
    return ShowsResource(FieldValueToVariant(stored.IsEmpty() ? Variant::Null() : stored),
                         includeEventsWithoutResource_);
}

bool TSchedulerCachedEventList::ShowsResource(const Variant& resourceID,
                                              bool includeUnassigned) const {
    if (resourceID.IsNull() && includeUnassigned)
        return true;
    const TSchedulerStorageResourceItems& items = Storage()->Resources().Items();
    // Without resources nothing is filtered, so even a Null ID passes here when includeUnassigned
    // is false.
    if (items.Count() == 0)
        return true;
    for (int i = 0; i < items.Count(); ++i) {
        const TSchedulerStorageResourceItem* item = items.GetItem(i);
        if (item->Visible() && SharesResource(resourceID, item->ResourceID()))
            return true;
    }
    return false;
}

// The cast is unchecked: whatever is added to this list must be a TSchedulerControlEvent. The
// adapter leads the copy's selection calls back to the virtual Selection methods of this list.
void TSchedulerCachedEventList::EventAdded(TSchedulerEvent* event) {
    static_cast<TSchedulerControlEvent*>(event)->SetSelectionAdapter(&adapter_);
}

// The caller's choice is ignored and true is passed on. The clones go before the copies whose
// marks they clear, and the visible items are emptied so that they keep no pointer to either.
void TSchedulerCachedEventList::DoClear(bool) {
    FreeClones();
    absoluteItems_.clear();
    TSchedulerFilteredEventList::DoClear(true);
}

// Leaves absoluteItems_ alone, which may still point at the freed clones; a caller that goes on
// using the list must clear it or rebuild it through Changed.
void TSchedulerCachedEventList::FreeClones() {
    clones_->DestroyItems();
}

void TSchedulerCachedEventList::Sort(const TSchedulerEventCompare& compare) {
    TSchedulerFilteredEventList::Sort(compare);
    // The visible items need a sort of their own because they also contain clones, which the base
    // list does not hold. A negative compare result means "before"; ties keep their present order.
    std::stable_sort(absoluteItems_.begin(), absoluteItems_.end(),
                     [&compare](TSchedulerControlEvent* a, TSchedulerControlEvent* b) {
                         return compare(a, b) < 0;
                     });
}

// --- Rebuild ----------------------------------------------------------------------

bool TSchedulerCachedEventList::IsVisibleItem(const TSchedulerControlEvent& event) const {
    // Both ends count, unlike in IsIntersect. For a visible span of 10 to 11, an event from 9.5 to
    // 10 is in and one from 9.5 to 9.9 is out.
    return event.Start() <= visibleFinish_ && event.Finish() >= visibleStart_;
}

// Copies come before clones, and this order matters: when no recurrence index fits,
// FindAbsoluteItem settles for the last match.
void TSchedulerCachedEventList::PopulateAbsoluteItems() {
    absoluteItems_.clear();
    absoluteItems_.reserve(static_cast<std::size_t>(GetCount() + clones_->GetCount()));
    auto addVisible = [this](TSchedulerControlEvent* event) {
        if (IsVisibleItem(*event))
            absoluteItems_.push_back(event);
    };
    for (int i = 0; i < GetCount(); ++i)
        addVisible(GetEvent(i));
    for (int i = 0; i < clones_->GetCount(); ++i)
        addVisible(clones_->GetEvent(i));
}

// CreateClones calls Changed in its turn, so the depth counter stops the recursion: the inner call
// returns at once and the outer one finishes the work.
void TSchedulerCachedEventList::Changed() {
    if (changeDepth_ > 0)
        return;
    TSchedulerFilteredEventList::Changed();
    ++changeDepth_;
    try {
        PopulateAbsoluteItems();
        FollowSelection();
        // Clones are made from the selection's current items, so this has to follow
        // FollowSelection, which has just matched the selection to the new copies. The visible
        // items are then collected again to take in the new clones.
        if (cloneMode_) {
            CreateClones();
            PopulateAbsoluteItems();
        }
    } catch (...) {
        // Were the depth left raised after a failure, each later Changed would return at the guard
        // and the visible items would go stale.
        --changeDepth_;
        throw;
    }
    --changeDepth_;
}

void TSchedulerCachedEventList::FollowSelection() {
    if (GetCount() > countBeforePost_ && pendingNewEvent_)
        selection_->Select(*pendingNewEvent_);
    // The key gets one attempt only, whether or not the event turned up, so a later re-fill does
    // not move the selection to it again.
    pendingNewEvent_.reset();
    selection_->Update();
}

// Joins the spans of the clones and the selected copies: 3.0 to 3.5 and 2.0 to 2.25 give 2.0 to
// 3.5. With neither present it returns false and leaves both arguments untouched, so callers must
// test the result before reading them.
bool TSchedulerCachedEventList::CalculateNecessaryDate(double& start, double& finish) const {
    bool known = false;
    auto include = [&](const TSchedulerEvent* event) {
        start = known ? std::min(start, event->Start()) : event->Start();
        finish = known ? std::max(finish, event->Finish()) : event->Finish();
        known = true;
    };
    for (int i = 0; i < clones_->GetCount(); ++i)
        include(clones_->GetEvent(i));
    for (int i = 0; i < selection_->GetCount(); ++i)
        include(selection_->GetItem(i));
    return known;
}

// Must run while the old copies and clones still exist, since a clear destroys the events whose
// dates are read here.
void TSchedulerCachedEventList::BeforeUpdate() {
    necessarySpanKnown_ = CalculateNecessaryDate(necessaryStart_, necessaryFinish_);
}

int TSchedulerCachedEventList::RelistChanged(
    double start, double finish, std::uint64_t changeVersion, std::uint64_t listingVersion,
    const std::function<void(const std::vector<TSchedulerControlEvent*>& going)>& dropping) {
    // Widened as in Init, so that the comparison below is with the range the list was really
    // filled for. If Start() is 10 and a selected copy begins at 9.5, start becomes 9.5, differs,
    // and a re-fill is asked for.
    if (necessarySpanKnown_) {
        start = std::min(start, necessaryStart_);
        finish = std::max(finish, necessaryFinish_);
    }
    std::vector<TSchedulerEvent*> changed;
    if (cloneMode_ || clones_->GetCount() > 0 || start != Start() || finish != Finish() ||
        !Storage() || !Storage()->EventsChangedSince(changeVersion, listingVersion, changed))
        return -1;
    // Without records deleted since (that changes the listing) every copy's
    // record is where it was and no event was freed: a copy goes when its
    // record is one of a changed event, or when it has none (a brand-new one).
    std::vector<char> changedRecords(Storage()->RecordCount(), 0);
    // One flag per record turns the test of each copy below into a single lookup. Changed events
    // without a record have no flag to set.
    for (const TSchedulerEvent* event : changed) {
        const int record = event->RecordIndex();
        if (record >= 0 && record < static_cast<int>(changedRecords.size()))
            changedRecords[record] = 1;
    }
    std::vector<TSchedulerControlEvent*> going;
    for (int i = 0; i < GetCount(); ++i) {
        const int record = GetEvent(i)->RecordIndex();
        if (record < 0 || record >= static_cast<int>(changedRecords.size()) ||
            changedRecords[record])
            going.push_back(GetEvent(i));
    }
    // Called even when nothing goes; the copies are still alive and still in the list at this
    // point.
    if (dropping)
        dropping(going);
    if (!going.empty()) {
        // A separate sorted array serves the binary search, while going keeps the list order that
        // dropping was shown.
        std::vector<const TSchedulerEvent*> sorted(going.begin(), going.end());
        std::sort(sorted.begin(), sorted.end());
        const auto isGoing = [&sorted](const TSchedulerEvent* event) {
            return std::binary_search(sorted.begin(), sorted.end(), event);
        };
        // Both lists let go of the copies before these are freed, so neither is left with a
        // dangling pointer.
        RemoveIf(isGoing);
        std::erase_if(absoluteItems_, isGoing);
        for (TSchedulerControlEvent* copy : going)
            FreeCopy(copy);
    }
    // New copies are expected at the end. With 10 copies of which 3 went, first is 7, and two
    // copies listed again stand at 7 and 8. If none is added, the result equals GetCount().
    const int first = GetCount();
    Storage()->RelistEvents(*this, changed);
    for (int i = first; i < GetCount(); ++i) {
        if (IsVisibleItem(*GetEvent(i)))
            absoluteItems_.push_back(GetEvent(i));
    }
    FollowSelection();
    return first;
}

// --- Clones -------------------------------------------------------------------------

TSchedulerFilteredEventList& TSchedulerCachedEventList::CreateClones() {
    // Old clones clear marks on their copies when freed, so this must precede the SetHasClone
    // calls below or it would undo them.
    FreeClones();
    for (int i = 0; i < selection_->GetCount(); ++i) {
        TSchedulerControlEvent* source = selection_->GetItem(i);
        TSchedulerControlEvent* clone = clones_->CreateControlEvent(source);
        source->SetHasClone(true);
        // Tells PostCloneForSimpleEvent that the source is a copy in this list and not the stored
        // event, so that it goes one step further.
        clone->SetSourceIsCopy(true);
        clone->SetPattern(source->Pattern());
        clones_->Add(clone);
    }
    cloneMode_ = clones_->GetCount() > 0;
    necessarySpanKnown_ = CalculateNecessaryDate(necessaryStart_, necessaryFinish_);
    // With cloneMode_ set, an outermost Changed frees these clones and makes them once more, so
    // pointers to clones should be taken only after it returns.
    Changed();
    return *clones_;
}

void TSchedulerCachedEventList::CancelClones() {
    // Cleared before Changed, which would otherwise make new clones from the selection.
    cloneMode_ = false;
    FreeClones();
    Changed();
}

// --- Making and deleting --------------------------------------------------------------

TSchedulerControlEvent* TSchedulerCachedEventList::CreateEvent() {
    TSchedulerControlEvent* event = MakeCopy(Storage());
    event->SetHasClone(true);
    Add(event);
    // Added without the IsVisibleItem test, so a new copy is among the visible items whatever its
    // dates.
    absoluteItems_.push_back(event);
    Storage()->SetLastEditedEvent(nullptr);
    return event;
}

void TSchedulerCachedEventList::DeleteEvent(TSchedulerControlEvent* event) {
    if (event->Source() || event->EventType() == etOccurrence) {
        event->Delete();
        return;
    }
    std::erase(absoluteItems_, event);
    FreeEvent(event);
}

void TSchedulerCachedEventList::BeforeEditing(TSchedulerControlEvent* event, bool dragging) {
    event->SetDragging(dragging);
    // IDs are kept instead of pointers because a re-fill may free the events. Null stands for "no
    // series" or "no stored event".
    editedPatternID_ = event->Pattern() ? event->Pattern()->ID() : Variant::Null();
    editedSourceID_ = event->Source() ? event->Source()->ID() : Variant::Null();
    editedRecurrenceIndex_ = event->RecurrenceIndex();
}

// --- Posting ------------------------------------------------------------------------------

void TSchedulerCachedEventList::PostEvent(TSchedulerControlEvent* event) {
    countBeforePost_ = GetCount();
    event->SetDragging(false);
    try {
        // Having no source is not enough to be new: a copy that still has a record index has lost
        // its event, and goes on to PostCloneForSimpleEvent, which raises the error.
        if (!event->Source() && event->RecordIndex() < 0) {
            PostNewEvent(event);
        } else {
            const TEventType type = event->EventType();
            if (type == etNone || type == etCustom)
                PostCloneForSimpleEvent(event, false, type);
            else if (type == etOccurrence)
                PostCloneForSimpleEvent(event, true, etCustom);
        }
    } catch (...) {
        pendingNewEvent_.reset();
        Storage()->SendNotification(false);
        throw;
    }
}

void TSchedulerCachedEventList::PostNewEvent(TSchedulerControlEvent* event) {
    event->SetTimeBias(-timeBias_);
    // The brand-new copy is already counted. With 5 stored copies and this one, the baseline is 5;
    // a re-fill that shows the new event gives 6 and FollowSelection selects it, while one that
    // filters it out gives 5 and does not.
    countBeforePost_ = GetCount() - 1;
    pendingNewEvent_.reset();
    TSchedulerEvent* stored = Storage()->createEvent();
    try {
        stored->Assign(*event);
    } catch (...) {
        // Left among the new events it would be posted half-made by the next
        // update bracket.
        stored->Cancel();
        throw;
    }
    if (stored->Post())
        pendingNewEvent_ = std::make_unique<TSchedulerControlEventID>(*stored);
}

// Finds the copy that holds the link to the stored event, picks that event or creates a new one as
// target, and writes event's values into it within an editing bracket. PostEvent passes copies and
// PostClones passes clones.
void TSchedulerCachedEventList::PostCloneForSimpleEvent(TSchedulerControlEvent* event, bool asNew,
                                                        TEventType type) {
    // A clone stands for its source copy, whose source is the stored event.
    TSchedulerControlEvent* holder = event;
    if (event->SourceIsCopy()) {
        if (auto* copy = dynamic_cast<TSchedulerControlEvent*>(event->Source()))
            holder = copy;
    }
    TSchedulerEvent* const previousSource = holder->Source();
    // A copy of a stored event the store has freed meanwhile has nothing to
    // write to; a brand-new copy (made by CreateEvent) becomes a new event.
    if (!previousSource && holder->RecordIndex() >= 0)
        SchedulerError(errors::EventNoLongerStored);
    asNew = asNew || !previousSource;
    event->SetEventType(type);
    TSchedulerEvent* target = previousSource;
    if (asNew) {
        target = Storage()->createEvent();
        // A later post of the same copy now reaches the new event; the failure path has to put the
        // old link back.
        holder->SetSource(target);
    }
    target->SetPattern(event->Pattern());
    target->BeginEditing();
    try {
        target->Assign(*event);
        // Shifts the start from the copy's bias to the store's. A start of 10.5 with a copy bias
        // of 0 and a store bias of 0.25 is stored as 10.25; equal biases cancel out.
        target->MoveTo(event->Start() + event->TimeBias() - Storage()->TimeBias());
        if (type != etNone)
            target->SetParentID(event->Pattern() ? event->Pattern()->ID() : Variant::Null());
    } catch (...) {
        // Nothing of a half-made change is posted: the edit is dropped, and a
        // new event with it.
        if (asNew) {
            // Closes the editing bracket and takes the holder off the new event before Cancel
            // drops it, so the holder does not keep a link to it.
            target->EndEditing();
            holder->SetSource(previousSource);
        }
        target->Cancel();
        throw;
    }
    target->EndEditing();
    target->Post();
}

// A moved occurrence becomes a new custom event of its series, a moved event of another kind is
// rewritten in place as custom, and a copy becomes a new plain event (etNone) outside the series.
void TSchedulerCachedEventList::PostCloneForRecurrenceEvent(TSchedulerControlEvent* event,
                                                            bool copy) {
    if (event->EventType() == etOccurrence && !copy)
        PostCloneForSimpleEvent(event, true, etCustom);
    else
        PostCloneForSimpleEvent(event, copy, copy ? etNone : etCustom);
}

void TSchedulerCachedEventList::PostClones(bool copy) {
    TCustomSchedulerStorage* storage = Storage();
    storage->BeginUpdate();
    try {
        for (int i = 0; i < clones_->GetCount(); ++i) {
            TSchedulerControlEvent* clone = clones_->GetEvent(i);
            if (clone->EventType() == etNone)
                PostCloneForSimpleEvent(clone, copy, etNone);
            else
                PostCloneForRecurrenceEvent(clone, copy);
        }
    } catch (...) {
        // Clears up as on success, then closes the bracket, so that BeginUpdate stays paired when
        // the error travels on.
        SelectionClear();
        CancelClones();
        storage->EndUpdateAfterFailure();
        throw;
    }
    // Selection and clones go before the bracket closes, so a re-fill that follows finds no
    // clones, and Init leaves clone mode off.
    SelectionClear();
    CancelClones();
    storage->EndUpdate();
}

// --- Questions --------------------------------------------------------------------------------

namespace {
// The overlap is strict: 10.0 to 10.5 and 10.5 to 11.0 only touch and do not collide. An event
// without a resource collides with one of any resource, and sharing is asked from both sides.
bool IsIntersect(const TSchedulerEvent& a, const TSchedulerEvent& b) {
    if (a.GetIsFreeState() || b.GetIsFreeState())
        return false;
    if (!(b.Finish() > a.Start() && a.Finish() > b.Start()))
        return false;
    const Variant resourceA = a.GetResourceID();
    const Variant resourceB = b.GetResourceID();
    return resourceA.IsNull() || resourceB.IsNull() || a.IsSharedWithResource(resourceB) ||
           b.IsSharedWithResource(resourceA);
}
} // namespace

bool TSchedulerCachedEventList::HasConflict(bool copy, bool selectedOnly) const {
    const int selected = selection_->GetCount();
    if (selectedOnly) {
        for (int i = 0; i < selected; ++i) {
            for (int j = i + 1; j < selected; ++j) {
                if (IsIntersect(*selection_->GetItem(i), *selection_->GetItem(j)))
                    return true;
            }
        }
        return false;
    }
    // With a single selected copy and no drag under way, the copy is tested where it stands
    // against the others in the list.
    if (selected == 1 && clones_->GetCount() == 0) {
        const TSchedulerControlEvent* only = selection_->GetItem(0);
        for (int i = 0; i < GetCount(); ++i) {
            if (GetEvent(i) != only && IsIntersect(*only, *GetEvent(i)))
                return true;
        }
        return false;
    }
    for (int c = 0; c < clones_->GetCount(); ++c) {
        const TSchedulerControlEvent* clone = clones_->GetEvent(c);
        for (int i = 0; i < GetCount(); ++i) {
            const TSchedulerControlEvent* event = GetEvent(i);
            // A moved clone leaves its source's place, so overlapping it is no conflict. When
            // copying, the source stays and counts.
            if (!copy && clone->Source() == event)
                continue;
            if (IsIntersect(*clone, *event))
                return true;
        }
    }
    return false;
}

TSchedulerControlEvent* TSchedulerCachedEventList::FindAbsoluteItem(
    const std::function<bool(const TSchedulerControlEvent&)>& of, int recurrenceIndex) const {
    // The edited occurrence itself, else the last copy of the same event.
    TSchedulerControlEvent* last = nullptr;
    for (TSchedulerControlEvent* item : absoluteItems_) {
        if (!of(*item))
            continue;
        // Among matches with indexes 1, 3 and 5, asking for 3 returns the second at once; asking
        // for 4 runs to the end and returns the one with 5.
        if (item->RecurrenceIndex() == recurrenceIndex)
            return item;
        last = item;
    }
    return last;
}

TSchedulerControlEvent* TSchedulerCachedEventList::LastEditedEvent() const {
    TSchedulerEvent* stored = Storage() ? Storage()->LastEditedEvent() : nullptr;
    // Once BeforeEditing has recorded an ID, a plain stored event is looked up by the IDs below
    // and not by its pointer.
    if (stored && !(editedPatternID_.IsNull() && editedSourceID_.IsNull()) &&
        stored->EventType() == etNone)
        stored = nullptr;
    TSchedulerControlEvent* found = nullptr;
    if (stored) {
        found = FindAbsoluteItem(
            [stored](const TSchedulerControlEvent& item) { return item.Source() == stored; },
            editedRecurrenceIndex_);
    }
    const auto withID = [this](const Variant& id) -> TSchedulerControlEvent* {
        // A Null ID names no event, and comparing it could match copies that have no ID yet.
        if (id.IsNull())
            return nullptr;
        return FindAbsoluteItem(
            [&id](const TSchedulerControlEvent& item) { return VarEquals(item.ID(), id); },
            editedRecurrenceIndex_);
    };
    if (!found)
        found = withID(editedSourceID_);
    if (!found)
        found = withID(editedPatternID_);
    return found;
}

// Tests both end days: 45000.25 to 45002.0 covers 45000, 45001 and 45002. The first copy found
// settles a day, so each day appears once. Copies outside the visible span count too; clones do
// not.
void TSchedulerCachedEventList::ExtractUsedDays(std::vector<double>& dates) const {
    dates.clear();
    const int first = static_cast<int>(std::trunc(Start()));
    const int last = static_cast<int>(std::trunc(Finish()));
    for (int day = first; day <= last; ++day) {
        for (int i = 0; i < GetCount(); ++i) {
            if (GetEvent(i)->IsDayEvent(day)) {
                dates.push_back(day);
                break;
            }
        }
    }
}

// Works on the visible items, so clones are included, unlike in ExtractUsedDays.
void TSchedulerCachedEventList::ExtractEvents(double date, TSchedulerEventList& list) const {
    list.Clear();
    for (TSchedulerControlEvent* item : absoluteItems_) {
        if (item->IsDayEvent(date) && list.IndexOf(item) < 0)
            list.Add(item);
    }
}

// --- Selection ---------------------------------------------------------------------------------

void TSchedulerCachedEventList::SelectionAdd(TSchedulerControlEvent* event, TShiftState shift) {
    selection_->Add(event, shift);
}

void TSchedulerCachedEventList::SelectionClear() {
    selection_->Clear();
}

void TSchedulerCachedEventList::SelectionUpdate() {
    selection_->Update();
}

bool TSchedulerCachedEventList::IsSelected(TSchedulerControlEvent* event) const {
    if (clones_->IndexOf(event) >= 0)
        return true;
    return selection_->IsSelected(event) && (keepSourcesSelected_ || clones_->GetCount() == 0);
}

// Uses the span known at the time of the call: 10 is stored as 9.5 if a dragged event begins
// there, and VisibleStart returns 9.5. The visible items follow only when they are next rebuilt.
void TSchedulerCachedEventList::SetSelStart(double value) {
    visibleStart_ = necessarySpanKnown_ ? std::min(value, necessaryStart_) : value;
}

void TSchedulerCachedEventList::SetSelFinish(double value) {
    visibleFinish_ = necessarySpanKnown_ ? std::max(value, necessaryFinish_) : value;
}

} // namespace kelmo
