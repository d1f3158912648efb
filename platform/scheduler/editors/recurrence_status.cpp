/*
 * Lays the pending times and pattern over a temporary control event made from the stored one, then
 * puts the question to that temporary event's recurrence info. The status and the description each
 * build their own copy, so neither depends on the other having been called. The message function
 * needs no event: it turns a status into text and reads at most the day number from the pattern
 * record.
 */
#include "platform/scheduler/editors/recurrence_status.h"

#include "calendar-store/core/control_event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/recurrence/recurrence_description.h"
#include "platform/text/code_page.h"

#include <memory>

namespace kelmo {

namespace {
std::unique_ptr<TSchedulerControlEvent> SeriesCopy(TSchedulerEvent& event,
                                                   const PendingSeries& series) {
    auto copy = std::make_unique<TSchedulerControlEvent>(&event);
    copy->SetAllDayEvent(series.allDay);
    copy->SetStart(series.start);
    copy->SetFinish(series.finish);
    // The copy becomes a pattern whatever type the event has, so a plain event can be asked about
    // a series too.
    copy->SetEventType(etPattern);
    copy->RecurrenceInfo().SetValue(series.pattern);
    return copy;
}
} // namespace

TRecurrenceValidStatus RecurrencePatternStatus(TSchedulerEvent& event,
                                               const PendingSeries& series) {
    return SeriesCopy(event, series)->RecurrenceInfo().GetValidStatus();
}

QString RecurrenceDescription(TSchedulerEvent& event, const PendingSeries& series) {
    auto copy = SeriesCopy(event, series);
    // The description reads through a pointer into the copy, so the copy must live until the
    // string is made.
    return toQString(GetRecurrenceDescriptionString(&copy->RecurrenceInfo(), true));
}

QString RecurrenceStatusMessage(TRecurrenceValidStatus status, const std::string& pattern) {
    switch (status) {
    case rvsInvalidPattern:
        return QStringLiteral("The recurrence pattern is not valid.");
    case rvsInvalidDuration:
        return QStringLiteral(
            "The event lasts longer than the time between two of its occurrences, or the "
            "pattern has no occurrence. Shorten the event or change the pattern.");
    case rvsReplaceOccurrenceDate:
        return QStringLiteral(
                   "Some months have fewer than %1 days. In these months the event falls on the "
                   "last day of the month.")
            .arg(StringToRecurrenceInfoData(pattern).DayNumber);
    // A valid pattern gives an empty string, as does a status not listed above.
    case rvsValid:
        break;
    }
    return {};
}

} // namespace kelmo
