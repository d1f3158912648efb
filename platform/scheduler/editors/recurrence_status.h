#pragma once
// The engine's verdict on a recurrence pattern the user is editing, and its
// description, asked of a copy of the event with the edited times and pattern
// so that the event itself changes only when the editor saves.
#include "calendar-store/core/recurrence_info_data.h"

#include <QString>
#include <string>

namespace kelmo {

class TSchedulerEvent;

struct PendingSeries {
    std::string pattern; // the 40-byte pattern record
    double start = 0;
    double finish = 0;
    bool allDay = false;
};

TRecurrenceValidStatus RecurrencePatternStatus(TSchedulerEvent& event, const PendingSeries& series);
QString RecurrenceDescription(TSchedulerEvent& event, const PendingSeries& series);
// What the editors say about a pattern they cannot save (or, for a replaced
// day of the month, ask about).
QString RecurrenceStatusMessage(TRecurrenceValidStatus status, const std::string& pattern);

} // namespace kelmo
