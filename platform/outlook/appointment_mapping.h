#pragma once
// How a stored event and an appointment stand for each other: subject,
// location, body, times, all day, show time as, reminder, and for a series
// its pattern and its changed and deleted occurrences. Labels, resources and
// the e-mail fields stay in the calendar.
#include "platform/outlook/appointment.h"

namespace kelmo {

class TSchedulerEvent;

// A plain event or a pattern, with the exceptions of its series.
Appointment appointmentFromEvent(const TSchedulerEvent& event);
// Writes the appointment's values into a plain event or a pattern; a value
// that is already there changes nothing. A series the appointment no longer
// has becomes a single event. The exceptions are not touched.
void setEventFromAppointment(TSchedulerEvent& event, const Appointment& appointment);
// The same for an exception of a series; deleted or not follows the appointment.
void setOccurrenceFromException(TSchedulerEvent& event, const AppointmentException& exception);

} // namespace kelmo
