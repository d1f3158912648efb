/*
 * Turns a signed number of minutes into a kind, unit and count, and those into English text; the
 * second step can be swapped through the procedure pointer.
 */
#include "calendar-store/reminders/due_time.h"

#include <cstdio>
#include <cstdlib>

namespace kelmo {

TDueTimeInfoToTextProc DueTimeInfoToTextProc = DueTimeInfoToText;

TSchedulerReminderDueTimeInfo MinutesToDueTimeInfo(int minutes) {
    TSchedulerReminderDueTimeInfo info;
    if (minutes == 0)
        return info;
    info.Kind = minutes < 0 ? dtkOverdue : dtkActual;
    info.Minutes = std::abs(minutes);
    static constexpr int kUnitMinutes[] = {1, 60, 1440, 10080};
    info.Unit = 0;
    // Stops at the largest unit that fits, so Count is at least 1: 90 minutes give Unit 1 and
    // Count 1, the remainder dropped, and 1440 give 1 day.
    while (info.Unit < 3 && info.Minutes >= kUnitMinutes[info.Unit + 1])
        ++info.Unit;
    info.Count = info.Minutes / kUnitMinutes[info.Unit];
    return info;
}

std::string DueTimeInfoToText(const TSchedulerReminderDueTimeInfo& info) {
    if (info.Kind == dtkNow)
        return "Now";
    static const char* const kUnits[] = {"minute", "hour", "day", "week"};
    const char* format = info.Kind == dtkOverdue ? "%d %s%s overdue" : "%d %s%s";
    char text[64];
    std::snprintf(text, sizeof text, format, info.Count, kUnits[info.Unit],
                  info.Count > 1 ? "s" : "");
    return text;
}

} // namespace kelmo
