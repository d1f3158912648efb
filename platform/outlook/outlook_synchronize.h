#pragma once
// The exchange of a calendar store with the calendar folder of Outlook. Each
// event keeps in its synchronization field the identity of the appointment it
// is paired with, so that an exchange updates the pair instead of making a
// second copy. Nothing is deleted on either side: an event or an appointment
// without its pair stays as it is.
#include "calendar-store/core/variant.h"

#include <QString>

namespace kelmo {

class OutlookConnection;
class TCustomSchedulerStorage;
class TCustomSchedulerStorageField;
class TSchedulerEvent;

class TOutlookSynchronize {
public:
    TOutlookSynchronize(TCustomSchedulerStorage& storage, OutlookConnection& outlook);

    // The custom field that holds the identities; the store must have it.
    void SetSyncIDField(TCustomSchedulerStorageField* field) { syncIDField_ = field; }
    // The resource that the events an import brings in belong to.
    void SetNewEventResource(const Variant& resourceID) { newEventResource_ = resourceID; }

    // Outlook brought in line with the store: every event updates its paired
    // appointment, or creates one and keeps its identity.
    void SynchronizeWithStorage();
    // The store brought in line with Outlook: every appointment updates its
    // paired event, or becomes a new event that keeps its identity.
    void SynchronizeWithOutlook();

private:
    QString syncID(const TSchedulerEvent& event) const;
    void setSyncID(TSchedulerEvent& event, const QString& id);
    // The events that stand for appointments: plain events and patterns.
    std::vector<TSchedulerEvent*> pairableEvents() const;

    TCustomSchedulerStorage& storage_;
    OutlookConnection& outlook_;
    TCustomSchedulerStorageField* syncIDField_ = nullptr;
    Variant newEventResource_;
};

} // namespace kelmo
