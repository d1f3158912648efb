/*
 * Gives recurrence tests short ways to build a series and read back what the calculator makes of
 * it. A test fills the pattern fields, turns them into a series with a start and finish, and
 * expands a calculator into a list that can be reduced to whole days. Times are day numbers whose
 * fraction is the time of day.
 */
#pragma once

#include "calendar-store/core/date_arith.h"
#include "calendar-store/core/event.h"
#include "calendar-store/recurrence/occurrence_calculator.h"

#include <cstdint>
#include <vector>

namespace kelmo::recurrence_test {

// Adds the time as a fraction of a day: 6:00 adds 0.25.
inline double Date(int year, int month, int day, int hour = 0, int minute = 0) {
    return static_cast<double>(date_arith::EncodeDate(year, month, day)) + hour / 24.0 +
           minute / 1440.0;
}

// Untouched, the fields describe a daily pattern with period 1 and a count of -1.
struct TPatternFields {
    std::uint8_t Recurrence = reDaily;
    std::int32_t Periodicity = 1;
    std::uint8_t DayType = dtEveryDay;
    std::int32_t DayNumber = 1;
    std::uint8_t OccurDays = 0;
    std::int32_t YearPeriodicity = 1;
    std::int32_t Count = -1;
    double Finish = -1.0;
};

inline TRecurrenceSeries Series(double start, double finish, const TPatternFields& p) {
    TRecurrenceSeries series;
    series.Start = start;
    series.Duration = finish - start;
    // The finish goes into the series and into its data, so both agree.
    series.PatternFinish = p.Finish;
    series.Data.Recurrence = p.Recurrence;
    series.Data.Periodicity = p.Periodicity;
    series.Data.DayType = p.DayType;
    series.Data.DayNumber = p.DayNumber;
    series.Data.OccurDays = p.OccurDays;
    series.Data.YearPeriodicity = p.YearPeriodicity;
    series.Data.Count = p.Count;
    series.Data.Finish = p.Finish;
    return series;
}

struct TOccurrence {
    int Index;
    double Start;
    double Finish;
};

// Every valid occurrence of the range, at most `limit` of them.
inline std::vector<TOccurrence> Expand(TSchedulerOccurrenceCalculator& calculator,
                                       std::size_t limit = 1000) {
    std::vector<TOccurrence> result;
    // The limit is tested first, so the calculator is not advanced past the last occurrence
    // returned and an endless pattern still stops.
    while (result.size() < limit && calculator.GetNextOccurrence())
        result.push_back({calculator.OccurrenceIndex(), calculator.OccurrenceStart(),
                          calculator.OccurrenceFinish()});
    return result;
}

inline std::vector<std::int64_t> Days(const std::vector<TOccurrence>& occurrences) {
    std::vector<std::int64_t> days;
    // The cast drops the time of day, so 10.75 becomes 10.
    for (const TOccurrence& o : occurrences)
        days.push_back(static_cast<std::int64_t>(o.Start));
    return days;
}

} // namespace kelmo::recurrence_test
