/*
 * Compares the occurrence calculator with libical on generated patterns. Each round draws a random
 * pattern, moves its start onto its first occurrence, expands it over a two-year window, and
 * writes the same pattern as an iCalendar rule for libical to expand. Both results are reduced to
 * lists of day numbers and must be equal.
 */
#include "tests/calendar-store/recurrence_ical_rule.h"
#include "tests/calendar-store/recurrence_test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <random>

namespace kelmo {
namespace {

using namespace recurrence_test;

// Formats a day as YYYYMMDD, the date form libical parses.
std::string DateText(std::int64_t day) {
    const date_arith::TCivilDate civil = date_arith::DecodeDate(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(civil.Year), civil.Month,
                  civil.Day);
    return text;
}

// Expands the rule from the series start, not from the window start, because counts and intervals
// run from there. Days before the window are stepped over.
std::vector<std::int64_t> IcalDays(const std::string& rule, std::int64_t start,
                                   std::int64_t windowStart, std::int64_t windowEnd) {
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.c_str());
    icalrecur_iterator* iterator =
        icalrecur_iterator_new(recurrence, icaltime_from_string(DateText(start).c_str()));
    std::vector<std::int64_t> days;
    for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
         t = icalrecur_iterator_next(iterator)) {
        const std::int64_t day = date_arith::EncodeDate(t.year, t.month, t.day);
        // The dates come in ascending order, so the first one past the window ends the loop. Rules
        // without an end would otherwise keep it running.
        if (day > windowEnd)
            break;
        if (day >= windowStart)
            days.push_back(day);
    }
    icalrecur_iterator_free(iterator);
    return days;
}

// Builds one pattern; kind modulo 4 picks the recurrence type, so consecutive rounds cover the
// four types evenly. The order of the draws matters, since adding or moving one changes all later
// patterns.
TSchedulerEventRecurrenceInfoData RandomPattern(std::mt19937& random, int kind) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TSchedulerEventRecurrenceInfoData d = DefaultRecurrenceInfoData();
    d.Recurrence = static_cast<std::uint8_t>(kind % 4);
    d.Periodicity = pick(1, 4);
    switch (kind % 4) {
    case reDaily:
        d.DayType = static_cast<std::uint8_t>(pick(1, 3));
        break;
    case reWeekly:
        // Starts at 1 so that at least one of the seven weekday bits is set.
        d.OccurDays = static_cast<std::uint8_t>(pick(1, 127));
        break;
    case reMonthly:
        d.DayType = static_cast<std::uint8_t>(pick(0, 10));
        // A day of the month for dtDay, otherwise an ordinal where 5 means the last.
        d.DayNumber = d.DayType == dtDay ? pick(1, 31) : pick(1, 5);
        break;
    default:
        // Yearly patterns keep the month here and the interval in years in the next field.
        d.Periodicity = pick(1, 12);
        d.YearPeriodicity = pick(1, 3);
        d.DayType = static_cast<std::uint8_t>(pick(0, 10));
        // The year 2000 is a leap year, so February 29 can be drawn, but no day that its month
        // never has.
        d.DayNumber =
            d.DayType == dtDay ? pick(1, date_arith::DaysInMonth(2000, d.Periodicity)) : pick(1, 5);
        break;
    }
    // Weighted towards the month ends where the clamp and "last" rules bite.
    if (d.DayType == dtDay && pick(0, 2) == 0)
        d.DayNumber =
            std::min(pick(28, 31),
                     d.Recurrence == reYearly ? date_arith::DaysInMonth(2000, d.Periodicity) : 31);
    const int end = pick(0, 2);
    // One of three endings: none (-1), after 1 to 60 occurrences, or on the finish date (0).
    d.Count = end == 0 ? -1 : end == 1 ? pick(1, 60) : 0;
    return d;
}

// A few hundred generated patterns of every kind give the same dates as
// libical over a two-year window.
TEST(RecurrenceAgainstLibical, SameOccurrencesOverTwoYears) {
    // The fixed seed repeats the same patterns on each run with the same standard library; the
    // distributions may differ between libraries.
    std::mt19937 random(5);
    const std::int64_t windowStart = static_cast<std::int64_t>(Date(2024, 1, 1));
    const std::int64_t windowEnd = static_cast<std::int64_t>(Date(2025, 12, 31));
    int compared = 0;
    for (int round = 0; round < 1000; ++round) {
        TRecurrenceSeries series;
        series.Data = RandomPattern(random, round);
        // libical 3.0 puts rules of every second or later week with WKST from
        // Wednesday to Saturday into other weeks than RFC 5545 once a year
        // boundary is crossed (checked by hand); such weeks are covered by the
        // date tables instead.
        const int firstDayOfWeek = std::uniform_int_distribution<int>(0, 2)(random);
        // Starts range from 2020 to the end of 2025, so a series can begin before the window or
        // inside it.
        const std::int64_t wanted = static_cast<std::int64_t>(Date(2020, 1, 1)) +
                                    std::uniform_int_distribution<int>(0, 6 * 365)(random);
        series.PatternFinish =
            static_cast<double>(wanted + std::uniform_int_distribution<int>(0, 4 * 365)(random));
        series.Data.Finish = series.PatternFinish;
        // Like a validated pattern, the series starts on its first occurrence.
        series.Start = static_cast<double>(wanted) + 0.375;
        series.Duration = 1.0 / 24;
        TSchedulerOccurrenceCalculator first(series, series.Start, kMaxSeriesDate, false,
                                             firstDayOfWeek);
        ASSERT_TRUE(first.CalcOccurrence(1));
        series.Start = first.OccurrenceStart();
        const std::int64_t start = static_cast<std::int64_t>(series.Start);

        // The added 0.999 extends the window over its last day; without it, the 9:00 occurrence on
        // December 31 would be cut off.
        TSchedulerOccurrenceCalculator calculator(series, static_cast<double>(windowStart),
                                                  static_cast<double>(windowEnd) + 0.999, false,
                                                  firstDayOfWeek);
        const std::vector<std::int64_t> ours = Days(Expand(calculator, 5000));
        const std::string rule = IcalRule(
            series.Data, firstDayOfWeek, DateText(static_cast<std::int64_t>(series.PatternFinish)));
        EXPECT_EQ(ours, IcalDays(rule, start, windowStart, windowEnd))
            << rule << " from day " << start;
        compared += ours.empty() ? 0 : 1;
    }
    // Two empty lists are equal as well, so this makes sure that enough rounds had occurrences to
    // compare.
    EXPECT_GT(compared, 400);
}

} // namespace
} // namespace kelmo
