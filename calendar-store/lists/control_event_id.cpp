/*
 * Turns an event into a key of three values, then matches keys against events or puts them in
 * order. The plain key reads the event's own properties and is guarded by the record index; the
 * reminder key uses the identifier cached in the copy and adds a date to the comparison.
 */
#include "calendar-store/lists/control_event_id.h"

#include "calendar-store/core/event.h"

#include <utility>

namespace kelmo {

namespace {
// The record index is tested before the identifier is read; the constructor does the same for the
// other two values.
Variant KeyID(const TSchedulerEvent& event) {
    return event.RecordIndex() != -1 ? event.ID() : Variant::Null();
}
} // namespace

TSchedulerControlEventID::TSchedulerControlEventID(const TSchedulerEvent& event)
    : id_(KeyID(event)), parentID_(event.RecordIndex() != -1 ? event.ParentID() : Variant::Null()),
      recurrenceIndex_(event.RecordIndex() != -1 ? event.RecurrenceIndex() : -1) {
}

TSchedulerControlEventID::TSchedulerControlEventID(Variant id, Variant parentID,
                                                   int recurrenceIndex)
    : id_(std::move(id)), parentID_(std::move(parentID)), recurrenceIndex_(recurrenceIndex) {
}

bool TSchedulerControlEventID::SameEvent(const TSchedulerEvent& event) const {
    return VarEquals(event.ID(), id_) && VarEquals(event.ParentID(), parentID_) &&
           event.RecurrenceIndex() == recurrenceIndex_;
}

bool TSchedulerControlEventID::Equals(const TSchedulerControlEventID& other) const {
    return this == &other || (VarEquals(id_, other.id_) && VarEquals(parentID_, other.parentID_) &&
                              recurrenceIndex_ == other.recurrenceIndex_);
}

// Each later value counts only on a tie: occurrence numbers 3 and 7 under equal identifiers give
// -4, so the first key leads. The difference has to fit an int.
int CompareControlEventIDs(const TSchedulerControlEventID& a, const TSchedulerControlEventID& b) {
    int result = VarCompare(a.ID(), b.ID());
    if (result == 0)
        result = VarCompare(a.ParentID(), b.ParentID());
    if (result == 0)
        result = a.RecurrenceIndex() - b.RecurrenceIndex();
    return result;
}

// Uses the three-value constructor, so the record index is not tested here.
TSchedulerReminderEventID::TSchedulerReminderEventID(const TSchedulerEvent& event)
    : TSchedulerControlEventID(event.CachedRecordID(), event.ParentID(), event.RecurrenceIndex()),
      reminderDate_(event.ReminderDate()) {
}

bool TSchedulerReminderEventID::SameEvent(const TSchedulerEvent& event) const {
    // The copy's own identifier: its record may have moved since it was made.
    return VarEquals(event.CachedRecordID(), ID()) && VarEquals(event.ParentID(), ParentID()) &&
           event.RecurrenceIndex() == RecurrenceIndex() && event.ReminderDate() == reminderDate_;
}

} // namespace kelmo
