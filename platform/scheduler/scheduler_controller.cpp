/*
 * Carries changes from the control's event copies into the storage. PostCopy and DeleteCopy first
 * use Holds to see that the stored event behind a copy is still there, and leave the storage's
 * events alone if it is not. Both open an update with BeginUpdate and close it on one of two
 * paths, EndUpdate or, before rethrowing, EndUpdateAfterFailure.
 */
#include "scheduler/scheduler_controller.h"

#include "core/storage.h"

namespace kelmo {

bool SchedulerController::Holds(const TCustomSchedulerStorage& storage,
                                const TSchedulerEvent* event) {
    if (!event)
        return false;
    // The index the event reports is a shortcut and is checked against the storage; when it does
    // not match, the scan below decides.
    const int index = event->ListIndex();
    if (index >= 0 && index < storage.GetEventCount() && storage.GetEvent(index) == event)
        return true;
    for (int i = 0; i < storage.GetEventCount(); ++i) {
        if (storage.GetEvent(i) == event)
            return true;
    }
    return false;
}

void SchedulerController::PostCopy(TSchedulerControlEvent& copy) {
    TCustomSchedulerStorage& storage = *copy.Storage();
    // Read before the copy is switched to etCustom below; the later tests need the type it came
    // with.
    const TEventType type = copy.EventType();
    TSchedulerEvent* pattern = copy.Pattern();
    const bool asCustom = type == etOccurrence;
    if (asCustom ? !Holds(storage, pattern) : !Holds(storage, copy.Source()))
        return; // the event left the store while it was being changed
    storage.BeginUpdate();
    TSchedulerEvent* target = nullptr;
    try {
        if (asCustom) {
            copy.SetEventType(etCustom);
            target = storage.createEvent();
        } else {
            target = copy.Source();
        }
        if (type != etNone && type != etPattern)
            target->SetPattern(pattern);
        target->BeginEditing();
        try {
            target->Assign(copy);
            // Moves the start from the copy's time bias to the storage's. With a start of 100.5, a
            // copy bias of 0.125 and a storage bias of 0, the target starts at 100.625.
            target->MoveTo(copy.Start() + copy.TimeBias() - storage.TimeBias());
            if (type != etNone && type != etPattern && pattern)
                target->SetParentID(pattern->ID());
        } catch (...) {
            target->EndEditing();
            throw;
        }
        target->EndEditing();
        if (asCustom)
            target->Post();
    } catch (...) {
        // Only an event created here and not yet posted is cancelled; a stored source is left in
        // place.
        if (asCustom && target && target->IsNewEvent())
            target->Cancel();
        storage.EndUpdateAfterFailure();
        throw;
    }
    storage.EndUpdate();
}

TSchedulerEvent* SchedulerController::CreateEvent(TCustomSchedulerStorage& storage, double start,
                                                  double finish, bool allDay,
                                                  const Variant& resource,
                                                  const std::string& caption) {
    TSchedulerEvent* event = storage.createEvent();
    try {
        event->SetStart(start);
        event->SetFinish(finish);
        event->SetAllDayEvent(allDay);
        if (!resource.IsEmptyOrNull())
            event->SetResourceID(resource);
        event->SetCaption(caption);
    } catch (...) {
        event->Cancel();
        throw;
    }
    // Null when Post refuses the event, so callers must check the result.
    return event->Post() ? event : nullptr;
}

void SchedulerController::DeleteCopy(TSchedulerControlEvent& copy, bool series) {
    TCustomSchedulerStorage& storage = *copy.Storage();
    storage.BeginUpdate();
    try {
        // If the pattern is gone, the second test fails for an occurrence too, and nothing is
        // deleted.
        if (series && copy.Pattern() && Holds(storage, copy.Pattern()))
            copy.Pattern()->Delete();
        else if (copy.EventType() == etOccurrence ? Holds(storage, copy.Pattern())
                                                  : Holds(storage, copy.Source()))
            copy.Delete();
    } catch (...) {
        storage.EndUpdateAfterFailure();
        throw;
    }
    storage.EndUpdate();
}

} // namespace kelmo
