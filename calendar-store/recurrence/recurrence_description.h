#pragma once

#include <functional>
#include <string>

namespace kelmo {

class TSchedulerEventRecurrenceInfo;

// The English sentence that describes a pattern, such as "Occurs every Monday
// and Wednesday effective 1/1/2024 from 9:00 AM to 10:00 AM." Weekday and
// month names and the date and time formats are the locale's (LocaleFormats);
// empty for no recurrence info or an event that does not repeat.
std::string GetRecurrenceDescriptionString(const TSchedulerEventRecurrenceInfo* recurrenceInfo,
                                           bool fullDescription);
// A duration in words: "2 weeks", "1.5 days", "1 hour", "25 minutes".
std::string MinutesToText(int minutes);

// Every caller goes through these; they hold the functions above unless replaced.
using TGetRecurrenceDescriptionStringProc =
    std::function<std::string(const TSchedulerEventRecurrenceInfo*, bool)>;
using TMinutesToTextProc = std::function<std::string(int)>;
extern TGetRecurrenceDescriptionStringProc GetRecurrenceDescriptionStringProc;
extern TMinutesToTextProc MinutesToTextProc;

} // namespace kelmo
