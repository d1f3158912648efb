#include "platform/outlook/appointment_mapping.h"

#include "calendar-store/core/event.h"
#include "platform/text/code_page.h"

namespace kelmo {
namespace {

AppointmentException exceptionFromEvent(const TSchedulerEvent& event) {
    AppointmentException exception;
    exception.originalStart = event.GetOriginalDate();
    exception.deleted = event.EventType() == etException;
    exception.subject = toQString(event.Caption());
    exception.location = toQString(event.Location());
    exception.body = toQString(event.Message());
    exception.start = event.Start();
    exception.finish = event.Finish();
    return exception;
}

// One edit of the event: its changes are posted together at the end, and a
// failure drops them (a new event stays at the edit level it came with).
template <typename Steps> void inEdit(TSchedulerEvent& event, Steps&& steps) {
    const bool outermost = !event.IsEditing();
    event.BeginEditing();
    try {
        steps();
    } catch (...) {
        if (outermost)
            event.Cancel();
        else
            event.EndEditing();
        throw;
    }
    event.EndEditing();
}

} // namespace

Appointment appointmentFromEvent(const TSchedulerEvent& event) {
    Appointment appointment;
    appointment.subject = toQString(event.Caption());
    appointment.location = toQString(event.Location());
    appointment.body = toQString(event.Message());
    appointment.start = event.Start();
    appointment.finish = event.Finish();
    appointment.allDay = event.AllDayEvent();
    appointment.busyStatus = event.State();
    appointment.reminderSet = event.Reminder();
    appointment.reminderMinutesBeforeStart = event.ReminderMinutesBeforeStart();
    if (event.EventType() == etPattern) {
        event.GetRecurrenceInfoValue(appointment.recurrence);
        for (const TSchedulerEvent* exception : event.GetRecurrenceChain())
            appointment.exceptions.push_back(exceptionFromEvent(*exception));
    }
    return appointment;
}

void setEventFromAppointment(TSchedulerEvent& event, const Appointment& appointment) {
    if (!appointment.isRecurring())
        event.RemoveRecurrence();
    inEdit(event, [&] {
        event.SetCaption(toCodePage(appointment.subject));
        event.SetLocation(toCodePage(appointment.location));
        event.SetMessage(toCodePage(appointment.body));
        // All day first: it moves the times. The start sets the reminder's
        // date from the minutes before it; the series' record comes last, as
        // the start writes into it too.
        event.SetAllDayEvent(appointment.allDay);
        event.SetState(appointment.busyStatus);
        event.SetReminder(appointment.reminderSet);
        event.SetReminderMinutesBeforeStart(appointment.reminderMinutesBeforeStart);
        event.SetStart(appointment.start);
        event.SetFinish(appointment.finish);
        if (appointment.isRecurring()) {
            event.SetEventType(etPattern);
            event.SetRecurrenceInfoValue(appointment.recurrence);
        }
    });
}

void setOccurrenceFromException(TSchedulerEvent& event, const AppointmentException& exception) {
    inEdit(event, [&] {
        event.SetEventType(exception.deleted ? etException : etCustom);
        event.SetCaption(toCodePage(exception.subject));
        event.SetLocation(toCodePage(exception.location));
        event.SetMessage(toCodePage(exception.body));
        event.SetStart(exception.start);
        event.SetFinish(exception.finish);
    });
}

} // namespace kelmo
