#include "platform/outlook/appointment_mapping.h"

#include "calendar-store/core/event.h"
#include "platform/text/code_page.h"

#include <cmath>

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

bool sameMinute(double a, double b) {
    return std::lround(a * 1440.0) == std::lround(b * 1440.0);
}

// The values an event and an appointment share are the same.
bool sameValues(const AppointmentException& a, const AppointmentException& b) {
    return a.deleted == b.deleted && a.subject == b.subject && a.location == b.location &&
           a.body == b.body && sameMinute(a.start, b.start) && sameMinute(a.finish, b.finish);
}

bool sameValues(const Appointment& a, const Appointment& b) {
    return a.subject == b.subject && a.location == b.location && a.body == b.body &&
           sameMinute(a.start, b.start) && sameMinute(a.finish, b.finish) && a.allDay == b.allDay &&
           a.busyStatus == b.busyStatus && a.reminderSet == b.reminderSet &&
           a.reminderMinutesBeforeStart == b.reminderMinutesBeforeStart &&
           a.recurrence == b.recurrence;
}

// Setting a start also moves the reminder's date: a time that is already
// there is not set again, so that an unchanged appointment changes nothing.
void setTimes(TSchedulerEvent& event, double start, double finish) {
    if (!sameMinute(event.Start(), start))
        event.SetStart(start);
    if (!sameMinute(event.Finish(), finish))
        event.SetFinish(finish);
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

// An event that already holds the values is not edited at all: an edit that
// changes nothing must not tell the store's handlers of a change.
void setEventFromAppointment(TSchedulerEvent& event, const Appointment& appointment) {
    if (!event.IsNewEvent() && sameValues(appointmentFromEvent(event), appointment))
        return;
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
        setTimes(event, appointment.start, appointment.finish);
        if (appointment.isRecurring()) {
            event.SetEventType(etPattern);
            event.SetRecurrenceInfoValue(appointment.recurrence);
        }
    });
}

void setOccurrenceFromException(TSchedulerEvent& event, const AppointmentException& exception) {
    if (!event.IsNewEvent() && sameValues(exceptionFromEvent(event), exception))
        return;
    inEdit(event, [&] {
        event.SetEventType(exception.deleted ? etException : etCustom);
        event.SetCaption(toCodePage(exception.subject));
        event.SetLocation(toCodePage(exception.location));
        event.SetMessage(toCodePage(exception.body));
        setTimes(event, exception.start, exception.finish);
    });
}

} // namespace kelmo
