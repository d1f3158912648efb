// Identity keys of copies: they name a stored event or one occurrence of a
// pattern by identifier, parent identifier and occurrence number, so that a
// selection or a reminder finds its event again in a list made later.
#pragma once

#include "calendar-store/core/variant.h"

namespace kelmo {

class TSchedulerEvent;

class TSchedulerControlEventID {
public:
    // The key of an event with a record; Null, Null, -1 for one without.
    explicit TSchedulerControlEventID(const TSchedulerEvent& event);
    TSchedulerControlEventID(Variant id, Variant parentID, int recurrenceIndex);
    virtual ~TSchedulerControlEventID() = default;

    virtual bool SameEvent(const TSchedulerEvent& event) const;
    bool Equals(const TSchedulerControlEventID& other) const;

    const Variant& ID() const { return id_; }
    const Variant& ParentID() const { return parentID_; }
    int RecurrenceIndex() const { return recurrenceIndex_; }

private:
    Variant id_;
    Variant parentID_;
    int recurrenceIndex_;
};

// Key order of a selection: the IDs by the store's variant comparison, then
// the ParentIDs, then the occurrence numbers. 0 means the same key.
int CompareControlEventIDs(const TSchedulerControlEventID& a, const TSchedulerControlEventID& b);

// The key of a reminder also holds the reminder date, so that a reminder
// that is snoozed or moved becomes a new one.
class TSchedulerReminderEventID : public TSchedulerControlEventID {
public:
    // Reads the identifier kept in the copy itself, not its record's.
    explicit TSchedulerReminderEventID(const TSchedulerEvent& event);

    bool SameEvent(const TSchedulerEvent& event) const override;
    double ReminderDate() const { return reminderDate_; }

private:
    double reminderDate_;
};

} // namespace kelmo
