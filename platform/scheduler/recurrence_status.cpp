/*
 * Checks in two stages whether a recurrence fits an event. KindStatus looks at the fields of the
 * rule alone. RecurrencePatternStatus then lets an occurrence calculator walk the series and
 * compares neighbouring occurrences for overlap. The status of the first stage is kept through the
 * walk, so the warning about short months is returned only when the walk finds nothing worse.
 * RecurrenceStatusMessage turns the status into text, which is empty for a valid pattern.
 */
#include "scheduler/recurrence_status.h"

#include "recurrence/date_arith.h"
#include "recurrence/occurrence_calculator.h"

#include <cmath>

namespace kelmo {

namespace {
TRecurrenceValidStatus KindStatus(const TSchedulerEventRecurrenceInfoData& d) {
    const bool ok = [&] {
        switch (d.Recurrence) {
        case reDaily:
            return (d.DayType == dtEveryDay && d.Periodicity > 0) ||
                   (d.DayType == dtWeekDay && d.Periodicity == 1);
        case reWeekly:
            // Only the low seven bits of OccurDays count, and one of them must be set: 0x80 alone
            // is rejected.
            return d.Periodicity > 0 && (d.OccurDays & 0x7F) != 0;
        case reMonthly:
            return d.DayType == dtDay ? d.Periodicity > 0 && d.DayNumber >= 1 && d.DayNumber <= 31
                                      : d.Periodicity > 0;
        // A yearly rule keeps its month in Periodicity, hence the range 1 to 12.
        case reYearly:
            if (d.Periodicity < 1 || d.Periodicity > 12)
                return false;
            // 2000 is a leap year, so month 2 accepts day 29 and rejects day 30.
            return d.DayType != dtDay ||
                   (d.DayNumber >= 1 &&
                    d.DayNumber <= date_arith::DaysInMonth(2000, d.Periodicity));
        default:
            return false;
        }
    }();
    if (!ok)
        return rvsInvalidPattern;
    // Not an error: the pattern stays usable, and the caller still gets the overlap check on it.
    if (d.Recurrence == reMonthly && d.DayType == dtDay && d.DayNumber >= 29)
        return rvsReplaceOccurrenceDate;
    return rvsValid;
}
} // namespace

TRecurrenceValidStatus RecurrencePatternStatus(const TSchedulerEventRecurrenceInfoData& data,
                                               double start, double finish, bool allDay) {
    const TRecurrenceValidStatus kind = KindStatus(data);
    if (kind == rvsInvalidPattern)
        return kind;
    TRecurrenceSeries series;
    series.Start = start;
    series.Duration = finish - start;
    series.PatternFinish = data.Finish;
    series.Data = data;
    TSchedulerOccurrenceCalculator calculator(series, std::trunc(start), kRecurrenceMaxDate, false);
    if (!calculator.GetNextOccurrence())
        return rvsInvalidDuration;
    // A single occurrence has no neighbour to run into.
    if (data.Count == 1)
        return kind;
    double previousFinish = calculator.OccurrenceFinish();
    // The limit is tested after the comparison below, so the first occurrence beyond 14 days is
    // still checked.
    const double limit = calculator.OccurrenceStart() + 14;
    while (calculator.GetNextOccurrence()) {
        const double occurrenceStart = calculator.OccurrenceStart();
        // Touching is allowed. A daily event from 100.5 to 101.75 overlaps, since the next one
        // starts at 101.5; one that ends at 101.5 does not. All-day events compare whole days.
        const bool overlaps = allDay ? std::trunc(previousFinish) > std::trunc(occurrenceStart)
                                     : occurrenceStart < previousFinish;
        if (overlaps)
            return rvsInvalidDuration;
        previousFinish = calculator.OccurrenceFinish();
        if (data.Recurrence == reMonthly || data.Recurrence == reYearly || occurrenceStart > limit)
            break;
    }
    return kind;
}

QString RecurrenceStatusMessage(TRecurrenceValidStatus status,
                                const TSchedulerEventRecurrenceInfoData& data) {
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
            .arg(data.DayNumber);
    case rvsValid:
        break;
    }
    return {};
}

} // namespace kelmo
