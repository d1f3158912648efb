/*
 * Exchanges the store's plain events and patterns with the calendar folder in either direction,
 * pairing the two sides by the identity kept in one custom field. Both directions ask for the
 * folder first, so an unreachable Outlook fails before the store is touched, and then work inside
 * a single update bracket. Export writes appointments and notes the identities of new ones. Import
 * finds events through an index of those identities, writes them, and then brings in the
 * exceptions of a series.
 */
#include "platform/outlook/outlook_synchronize.h"

#include "calendar-store/core/storage.h"
#include "platform/outlook/appointment_folder.h"
#include "platform/outlook/appointment_mapping.h"
#include "platform/text/code_page.h"

#include <cmath>
#include <unordered_map>

namespace kelmo {
namespace {

// Runs the steps inside an update bracket of the store, closed also when a
// step fails (the failure then goes on).
template <typename Steps> void inUpdate(TCustomSchedulerStorage& storage, Steps&& steps) {
    storage.BeginUpdate();
    // Only the steps stand inside the try: a failure in EndUpdate itself must not close the
    // bracket a second time.
    try {
        steps();
    } catch (...) {
        storage.EndUpdateAfterFailure();
        throw;
    }
    storage.EndUpdate();
}

// Date-times are days, so a day has 1440 units here: 0.5 and 0.5000001 both round to minute 720
// and count as equal.
bool sameMinute(double a, double b) {
    return std::lround(a * 1440.0) == std::lround(b * 1440.0);
}

// Matches by the occurrence's original start, not its present one, so an occurrence that was moved
// is still found. Null means the series has no exception there yet.
TSchedulerEvent* exceptionFor(const TSchedulerEvent& pattern, double originalStart) {
    for (TSchedulerEvent* exception : pattern.GetRecurrenceChain()) {
        if (sameMinute(exception->GetOriginalDate(), originalStart))
            return exception;
    }
    return nullptr;
}

// The exceptions of the appointment's series: an existing one takes the
// appointment's values; a missing one is made for its occurrence, unless the
// pattern has no occurrence there.
void takeExceptions(TCustomSchedulerStorage& storage, TSchedulerEvent& pattern,
                    const Appointment& appointment) {
    for (const AppointmentException& exception : appointment.exceptions) {
        if (TSchedulerEvent* existing = exceptionFor(pattern, exception.originalStart)) {
            setOccurrenceFromException(*existing, exception);
            continue;
        }
        TSchedulerEvent* created = storage.CreateOccurrence(
            &pattern, exception.originalStart, exception.deleted ? etException : etCustom);
        if (!created)
            continue;
        try {
            setOccurrenceFromException(*created, exception);
        } catch (...) {
            created->Cancel();
            throw;
        }
        created->Post();
    }
}

} // namespace

TOutlookSynchronize::TOutlookSynchronize(TCustomSchedulerStorage& storage,
                                         OutlookConnection& outlook)
    : storage_(storage), outlook_(outlook) {
}

QString TOutlookSynchronize::syncID(const TSchedulerEvent& event) const {
    return toQString(event.GetCustomFieldValue(syncIDField_).ToString());
}

void TOutlookSynchronize::setSyncID(TSchedulerEvent& event, const QString& id) {
    event.SetCustomFieldValue(syncIDField_, Variant(toCodePage(id)));
}

// Changed and deleted occurrences are left out, since they travel with their pattern. The result
// is a separate list, so events added later do not disturb a loop over it.
std::vector<TSchedulerEvent*> TOutlookSynchronize::pairableEvents() const {
    std::vector<TSchedulerEvent*> events;
    for (int index = 0; index < storage_.GetEventCount(); ++index) {
        TSchedulerEvent* event = storage_.GetEvent(index);
        if (event->EventType() == etNone || event->EventType() == etPattern)
            events.push_back(event);
    }
    return events;
}

// An identity is kept as soon as its appointment exists, so that a failure
// half-way leaves no appointment that the next export would make again.
void TOutlookSynchronize::SynchronizeWithStorage() {
    AppointmentFolder& folder = outlook_.calendarFolder();
    inUpdate(storage_, [&] {
        for (TSchedulerEvent* event : pairableEvents()) {
            Appointment appointment = appointmentFromEvent(*event);
            const QString id = syncID(*event);
            // An identity whose appointment is gone from the folder counts as none: a new
            // appointment is created and its identity replaces the old one.
            if (!id.isEmpty() && folder.find(id)) {
                appointment.entryId = id;
                folder.update(appointment);
            } else {
                setSyncID(*event, folder.create(appointment));
            }
        }
    });
}

void TOutlookSynchronize::SynchronizeWithOutlook() {
    AppointmentFolder& folder = outlook_.calendarFolder();
    const std::vector<Appointment> appointments = folder.list();
    std::unordered_map<QString, TSchedulerEvent*> paired;
    for (TSchedulerEvent* event : pairableEvents()) {
        const QString id = syncID(*event);
        // When two events carry the same identity, emplace keeps the first; the second is not
        // updated.
        if (!id.isEmpty())
            paired.emplace(id, event);
    }
    inUpdate(storage_, [&] {
        for (const Appointment& appointment : appointments) {
            const auto pair = paired.find(appointment.entryId);
            TSchedulerEvent* event = pair == paired.end() ? nullptr : pair->second;
            if (event) {
                setEventFromAppointment(*event, appointment);
            } else {
                event = storage_.createEvent();
                try {
                    setEventFromAppointment(*event, appointment);
                    // Only a new event gets the resource; a paired one keeps its own. The identity
                    // is set before Post, so the event enters the store already paired.
                    event->SetResourceID(newEventResource_);
                    setSyncID(*event, appointment.entryId);
                } catch (...) {
                    event->Cancel();
                    throw;
                }
                if (!event->Post())
                    continue; // refused by an insert handler, and freed
            }
            if (appointment.isRecurring())
                takeExceptions(storage_, *event, appointment);
        }
    });
}

} // namespace kelmo
