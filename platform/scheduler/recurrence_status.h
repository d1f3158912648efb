#pragma once
// Whether a recurrence pattern can be saved for an event of the given times,
// and the text the editors show when it cannot.
#include "recurrence/recurrence_info_data.h"

#include <QString>

namespace kelmo {

TRecurrenceValidStatus RecurrencePatternStatus(const TSchedulerEventRecurrenceInfoData& data,
                                               double start, double finish, bool allDay);
QString RecurrenceStatusMessage(TRecurrenceValidStatus status,
                                const TSchedulerEventRecurrenceInfoData& data);

} // namespace kelmo
