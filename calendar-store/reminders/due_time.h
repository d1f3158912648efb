// How long until (or since) an event starts, as the reminder window shows it:
// "Now", "5 minutes", "1 hour", "2 days overdue".
#pragma once

#include <string>

namespace kelmo {

enum TSchedulerReminderDueTimeKind { dtkNow, dtkOverdue, dtkActual };

struct TSchedulerReminderDueTimeInfo {
    TSchedulerReminderDueTimeKind Kind = dtkNow;
    int Unit = 0; // 0 minute, 1 hour, 2 day, 3 week
    int Count = 0;
    int Minutes = 0; // absolute
};

// minutes: positive before the start, negative after it.
TSchedulerReminderDueTimeInfo MinutesToDueTimeInfo(int minutes);
std::string DueTimeInfoToText(const TSchedulerReminderDueTimeInfo& info);

// The function the engine turns due times into text with; another wording
// can be put in.
using TDueTimeInfoToTextProc = std::string (*)(const TSchedulerReminderDueTimeInfo&);
extern TDueTimeInfoToTextProc DueTimeInfoToTextProc;

} // namespace kelmo
