/*
 * Checks the dates, indexes and ends that the occurrence calculator works out for daily, weekly,
 * monthly and yearly patterns. Series builds a series from a start, a finish and pattern fields, a
 * calculator is made over it for a range, and Expand walks GetNextOccurrence into a list to
 * compare with dates worked out by hand. CalcOccurrence and GetOccurrenceCount are checked against
 * the same dates, since they reach an occurrence by number or count up to a date without that
 * walk. A calculator made without a first day of the week takes it from one process-wide source,
 * so a test has to set that source before it builds the calculator and clear it afterwards. The
 * last test replaces the hand-made dates with random patterns and compares the calculator with
 * itself.
 */
#include "calendar-store/locale/scheduler_locale.h"
#include "tests/calendar-store/recurrence_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <tuple>
#include <vector>

namespace kelmo {
namespace {

using namespace recurrence_test;

// One bit per weekday, bit 0 for Sunday up to bit 6 for Saturday, so Thursday, day 4, is 1 << 4 =
// 0x10. The first-day constants below are plain day numbers on the same scale, not bits.
constexpr std::uint8_t kSunday = 0x01;
constexpr std::uint8_t kMonday = 0x02;
constexpr std::uint8_t kThursday = 0x10;
constexpr std::uint8_t kFriday = 0x20;
constexpr int kSundayFirst = 0;
constexpr int kMondayFirst = 1;
constexpr int kSaturdayFirst = 6;

// One pattern with its hand-worked dates. Expected needs at least two entries, because the restart
// test begins its second range at Expected[1]. It also has to hold the occurrences without a gap
// from index 0, as the walk compares each index with its place in the list.
struct TDatesCase {
    const char* Name;
    double Start;
    double Finish;
    TPatternFields Pattern;
    int FirstDayOfWeek;
    std::vector<double> Expected; // occurrence starts from the pattern's start on
};

class OccurrenceDates : public ::testing::TestWithParam<TDatesCase> {};

TEST_P(OccurrenceDates, FollowThePattern) {
    const TDatesCase& c = GetParam();
    // The range reaches to the last series date, so nothing but the limit given to Expand stops an
    // endless pattern after the expected number of dates.
    TSchedulerOccurrenceCalculator calculator(Series(c.Start, c.Finish, c.Pattern), c.Start,
                                              kMaxSeriesDate, false, c.FirstDayOfWeek);
    const std::vector<TOccurrence> got = Expand(calculator, c.Expected.size());
    ASSERT_EQ(got.size(), c.Expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].Start, c.Expected[i]) << "occurrence " << i;
        // The span is compared with a tolerance because start and finish are day numbers in the
        // tens of thousands, and subtracting two of them leaves a small rounding error.
        EXPECT_NEAR(got[i].Finish - got[i].Start, c.Finish - c.Start, 1e-9);
        EXPECT_EQ(got[i].Index, static_cast<int>(i));
    }
}

// The locale source that names the engine's first day of the week (0 Sunday).
struct TFirstDaySource final : IFirstDayOfWeekSource {
    int EngineDay = 0;
    // Locale numbering starts at Monday = 0 and the engine's at Sunday = 0, so this is the engine
    // day less one, modulo 7. Monday 1 gives 0, and Sunday 0 gives 6; adding 6 instead of
    // subtracting 1 keeps the value from going negative.
    int LocaleFirstDayOfWeek() const override { return (EngineDay + 6) % 7; }
};

// A list keeps each series' calculator from one listing to the next. Started
// again for another range, after walking, numbering and counting on the
// last, it must step exactly as a new one does; once the locale names
// another first day of the week it refuses, and a new one is made.
TEST_P(OccurrenceDates, RestartForAnotherRangeStepsAsANewCalculator) {
    const TDatesCase& c = GetParam();
    TFirstDaySource firstDay;
    firstDay.EngineDay = c.FirstDayOfWeek;
    SetFirstDayOfWeekSource(&firstDay);
    const TRecurrenceSeries series = Series(c.Start, c.Finish, c.Pattern);
    // No first day is passed here, unlike in the test above, so the calculator takes it from the
    // source just set. Restart can only notice a changed locale on a calculator made this way.
    TSchedulerOccurrenceCalculator kept(series, c.Start, c.Expected.back(), false);
    Expand(kept);
    // These two calls move the calculator's position and use its counting, so that whatever they
    // leave behind would show up after Restart.
    kept.CalcOccurrence(7);
    kept.GetOccurrenceCount(c.Expected.back());

    // The new range runs from the day of the second occurrence to noon on the day of the last. In
    // OvernightKeepsItsSpan that is 2 January 00:00 to 3 January 12:00. The last occurrence starts
    // at 22:00 on the 3rd and still belongs, because the range end is compared by date.
    const double from = std::floor(c.Expected[1]);
    const double to = std::floor(c.Expected.back()) + 0.5;
    ASSERT_TRUE(kept.Restart(from, to));
    TSchedulerOccurrenceCalculator made(series, from, to, false);
    std::vector<std::tuple<int, double, double>> restarted, fresh;
    for (const TOccurrence& o : Expand(kept))
        restarted.emplace_back(o.Index, o.Start, o.Finish);
    for (const TOccurrence& o : Expand(made))
        fresh.emplace_back(o.Index, o.Start, o.Finish);
    EXPECT_EQ(restarted, fresh);
    // Only the first occurrence falls out, since a range takes occurrences by their start. The
    // overnight one of 1 January runs until 02:00 on the 2nd, inside the new range, and is still
    // left out.
    EXPECT_EQ(restarted.size(), c.Expected.size() - 1);

    // Adding one modulo 7 always gives a different valid day. Restart has to refuse for daily,
    // monthly and yearly patterns too, although only weekly ones group their days by week.
    firstDay.EngineDay = (c.FirstDayOfWeek + 1) % 7;
    EXPECT_FALSE(kept.Restart(from, to));
    SetFirstDayOfWeekSource(nullptr);
}

// For monthly and yearly patterns a DayNumber of 5 with a day type other than dtDay means the last
// such day. A yearly pattern keeps its month in Periodicity and its step in YearPeriodicity.
// FourthWorkDay in February 2024 counts the 1st, 2nd, 5th and 6th. In WeeklyNoDayLeftInFirstWeek
// the start, Friday the 5th, has no Monday left in its week, so the first date is the very next
// Monday, the 8th, and the three-week step applies only from there to the 29th.
const TDatesCase kDatesCases[] = {
    {"DailyEverySecondDay",
     Date(2024, 1, 1, 9),
     Date(2024, 1, 1, 10),
     {.Recurrence = reDaily, .Periodicity = 2, .DayType = dtEveryDay},
     kSundayFirst,
     {Date(2024, 1, 1, 9), Date(2024, 1, 3, 9), Date(2024, 1, 5, 9)}},
    {"WorkDaysFromSaturday",
     Date(2024, 1, 6, 9),
     Date(2024, 1, 6, 10),
     {.Recurrence = reDaily, .DayType = dtWeekDay},
     kSundayFirst,
     {Date(2024, 1, 8, 9), Date(2024, 1, 9, 9), Date(2024, 1, 10, 9), Date(2024, 1, 11, 9),
      Date(2024, 1, 12, 9), Date(2024, 1, 15, 9)}},
    {"WeekEndDays",
     Date(2024, 1, 3, 9),
     Date(2024, 1, 3, 10),
     {.Recurrence = reDaily, .DayType = dtWeekEndDay},
     kSundayFirst,
     {Date(2024, 1, 6, 9), Date(2024, 1, 7, 9), Date(2024, 1, 13, 9)}},
    {"EverySecondWeekMondayThursday",
     Date(2024, 1, 3, 9),
     Date(2024, 1, 3, 10),
     {.Recurrence = reWeekly, .Periodicity = 2, .OccurDays = kMonday | kThursday},
     kMondayFirst,
     {Date(2024, 1, 4, 9), Date(2024, 1, 15, 9), Date(2024, 1, 18, 9), Date(2024, 1, 29, 9)}},
    // Sunday and Monday from Saturday 6 January: with Monday first they lie in
    // different weeks, with Sunday first in the same one.
    {"SundayMondayMondayFirst",
     Date(2024, 1, 6, 9),
     Date(2024, 1, 6, 10),
     {.Recurrence = reWeekly, .Periodicity = 2, .OccurDays = kSunday | kMonday},
     kMondayFirst,
     {Date(2024, 1, 7, 9), Date(2024, 1, 15, 9), Date(2024, 1, 21, 9), Date(2024, 1, 29, 9)}},
    {"SundayMondaySundayFirst",
     Date(2024, 1, 6, 9),
     Date(2024, 1, 6, 10),
     {.Recurrence = reWeekly, .Periodicity = 2, .OccurDays = kSunday | kMonday},
     kSundayFirst,
     {Date(2024, 1, 7, 9), Date(2024, 1, 8, 9), Date(2024, 1, 21, 9), Date(2024, 1, 22, 9)}},
    {"SaturdayFirstEveryFourWeeks",
     Date(2024, 1, 5, 9),
     Date(2024, 1, 5, 10),
     {.Recurrence = reWeekly, .Periodicity = 4, .OccurDays = kMonday | kThursday | kFriday},
     kSaturdayFirst,
     {Date(2024, 1, 5, 9), Date(2024, 1, 29, 9), Date(2024, 2, 1, 9), Date(2024, 2, 2, 9)}},
    {"WeeklyNoDayLeftInFirstWeek",
     Date(2024, 1, 5, 9),
     Date(2024, 1, 5, 10),
     {.Recurrence = reWeekly, .Periodicity = 3, .OccurDays = kMonday},
     kMondayFirst,
     {Date(2024, 1, 8, 9), Date(2024, 1, 29, 9)}},
    {"The31stClamped",
     Date(2024, 1, 31, 9),
     Date(2024, 1, 31, 10),
     {.Recurrence = reMonthly, .Periodicity = 1, .DayType = dtDay, .DayNumber = 31},
     kSundayFirst,
     {Date(2024, 1, 31, 9), Date(2024, 2, 29, 9), Date(2024, 3, 31, 9), Date(2024, 4, 30, 9)}},
    {"LastFriday",
     Date(2024, 1, 26, 9),
     Date(2024, 1, 26, 10),
     {.Recurrence = reMonthly, .Periodicity = 1, .DayType = dtFriday, .DayNumber = 5},
     kSundayFirst,
     {Date(2024, 1, 26, 9), Date(2024, 2, 23, 9), Date(2024, 3, 29, 9)}},
    {"FourthWorkDay",
     Date(2024, 1, 1, 9),
     Date(2024, 1, 1, 10),
     {.Recurrence = reMonthly, .Periodicity = 1, .DayType = dtWeekDay, .DayNumber = 4},
     kSundayFirst,
     {Date(2024, 1, 4, 9), Date(2024, 2, 6, 9)}},
    {"LastWeekendDayEveryThreeMonths",
     Date(2024, 1, 1, 9),
     Date(2024, 1, 1, 10),
     {.Recurrence = reMonthly, .Periodicity = 3, .DayType = dtWeekEndDay, .DayNumber = 5},
     kSundayFirst,
     {Date(2024, 1, 28, 9), Date(2024, 4, 28, 9), Date(2024, 7, 28, 9)}},
    {"LastDayOfMonth",
     Date(2024, 1, 1, 9),
     Date(2024, 1, 1, 10),
     {.Recurrence = reMonthly, .Periodicity = 1, .DayType = dtEveryDay, .DayNumber = 5},
     kSundayFirst,
     {Date(2024, 1, 31, 9), Date(2024, 2, 29, 9), Date(2024, 3, 31, 9)}},
    {"TwentyNinthOfFebruary",
     Date(2024, 2, 29, 9),
     Date(2024, 2, 29, 10),
     {.Recurrence = reYearly, .Periodicity = 2, .DayType = dtDay, .DayNumber = 29},
     kSundayFirst,
     {Date(2024, 2, 29, 9), Date(2025, 2, 28, 9), Date(2026, 2, 28, 9), Date(2027, 2, 28, 9),
      Date(2028, 2, 29, 9)}},
    {"YearlyMonthAlreadyPast",
     Date(2024, 5, 1, 9),
     Date(2024, 5, 1, 10),
     {.Recurrence = reYearly, .Periodicity = 3, .DayType = dtDay, .DayNumber = 10},
     kSundayFirst,
     {Date(2025, 3, 10, 9), Date(2026, 3, 10, 9)}},
    {"SecondWeekDayOfMarchEveryTwoYears",
     Date(2024, 1, 1, 9),
     Date(2024, 1, 1, 10),
     {.Recurrence = reYearly,
      .Periodicity = 3,
      .DayType = dtWeekDay,
      .DayNumber = 2,
      .YearPeriodicity = 2},
     kSundayFirst,
     {Date(2024, 3, 4, 9), Date(2026, 3, 3, 9), Date(2028, 3, 2, 9)}},
    {"OvernightKeepsItsSpan",
     Date(2024, 1, 1, 22),
     Date(2024, 1, 2, 2),
     {.Recurrence = reDaily, .Periodicity = 1, .DayType = dtEveryDay},
     kSundayFirst,
     {Date(2024, 1, 1, 22), Date(2024, 1, 2, 22), Date(2024, 1, 3, 22)}},
};

// The case name becomes part of the test name, so it has to be unique within the table and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Patterns, OccurrenceDates, ::testing::ValuesIn(kDatesCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(OccurrenceCalculator, CountEndsTheSeries) {
    const TPatternFields pattern{.Recurrence = reDaily, .Periodicity = 2, .Count = 2};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), pattern), Date(2024, 1, 1), 50000.0,
        false);
    EXPECT_EQ(Days(Expand(calculator)),
              (std::vector<std::int64_t>{static_cast<std::int64_t>(Date(2024, 1, 1)),
                                         static_cast<std::int64_t>(Date(2024, 1, 3))}));
}

// The finish value is midnight at the start of 3 January, yet the 09:00 occurrence of that day
// still counts, because the end is compared by date. That gives the 1st, 2nd and 3rd.
TEST(OccurrenceCalculator, FinishDateEndsTheSeriesWhenCountIsZero) {
    const TPatternFields pattern{.Count = 0, .Finish = Date(2024, 1, 3)};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), pattern), 0.0, 50000.0, false);
    EXPECT_EQ(Expand(calculator).size(), 3u);
}

TEST(OccurrenceCalculator, EndBeforeFirstOccurrenceYieldsNothing) {
    const TPatternFields pattern{.Count = 0, .Finish = Date(2023, 12, 31)};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), pattern), 0.0, 50000.0, false);
    EXPECT_FALSE(calculator.GetNextOccurrence());
}

// The range skips five months, but numbering still runs from the series' start. The last index is
// 152 + 29 = 181, for the thirtieth day of June.
TEST(OccurrenceCalculator, RangeInJuneKeepsIndexesFromJanuary) {
    TSchedulerOccurrenceCalculator calculator(Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), {}),
                                              Date(2024, 6, 1), Date(2024, 6, 30, 23, 59), false);
    const std::vector<TOccurrence> got = Expand(calculator);
    ASSERT_EQ(got.size(), 30u);
    EXPECT_DOUBLE_EQ(got.front().Start, Date(2024, 6, 1, 9));
    EXPECT_EQ(got.front().Index, 152); // 31 + 29 + 31 + 30 + 31 days before June
    EXPECT_EQ(got.back().Index, 181);
}

// The range ends at 00:00 on 3 January and the occurrence starts at 09:00, so comparing full times
// would give two occurrences instead of three.
TEST(OccurrenceCalculator, RangeEndIsInclusiveOfItsDate) {
    TSchedulerOccurrenceCalculator calculator(Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), {}),
                                              Date(2024, 1, 1), Date(2024, 1, 3), false);
    EXPECT_EQ(Expand(calculator).size(), 3u);
}

// CalcOccurrence takes a number counted from 1, while OccurrenceIndex counts from 0, so the fifth
// occurrence has index 4. It lies beyond both the count of 3 and the range end of 2 January, and
// neither one stops it.
TEST(OccurrenceCalculator, CalcOccurrenceIgnoresEveryEnd) {
    const TPatternFields pattern{.Count = 3};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), pattern), Date(2024, 1, 1),
        Date(2024, 1, 2), false);
    EXPECT_TRUE(calculator.CalcOccurrence(5));
    EXPECT_DOUBLE_EQ(calculator.OccurrenceStart(), Date(2024, 1, 5, 9));
    EXPECT_EQ(calculator.OccurrenceIndex(), 4);
}

// Periodicity 6 is June here, so the dates are 1 June of 3990 to 3999, ten in all. The calendar's
// end cuts off the count of 20, and unlike the count and the range it also binds CalcOccurrence.
TEST(OccurrenceCalculator, EverySeriesEndsOnTheLastDayOf3999) {
    const TPatternFields yearly{
        .Recurrence = reYearly, .Periodicity = 6, .DayType = dtDay, .DayNumber = 1, .Count = 20};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(3990, 6, 1, 9), Date(3990, 6, 1, 10), yearly), Date(3990, 1, 1), 1e6, false);
    EXPECT_EQ(Expand(calculator).size(), 10u);
    EXPECT_EQ(calculator.GetOccurrenceCount(1e6), 10);
    EXPECT_TRUE(calculator.CalcOccurrence(10));
    // Past the end it stands on the last occurrence.
    EXPECT_FALSE(calculator.CalcOccurrence(20));
    EXPECT_DOUBLE_EQ(calculator.OccurrenceStart(), Date(3999, 6, 1, 9));
    EXPECT_EQ(calculator.OccurrenceIndex(), 9);
}

TEST(OccurrenceCalculator, CountsOccurrencesUpToADate) {
    const TPatternFields weekly{
        .Recurrence = reWeekly, .Periodicity = 2, .OccurDays = kMonday | kThursday, .Count = 5};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 4, 9), Date(2024, 1, 4, 10), weekly), Date(2024, 1, 4), kMaxSeriesDate,
        false, kMondayFirst);
    // The five dates are 4, 15, 18 and 29 January and 1 February. Counting goes by date: 08:00 on
    // the 15th already includes that day's 09:00 occurrence and gives 2. A date far beyond the
    // series gives 5, the pattern's own count.
    EXPECT_EQ(calculator.GetOccurrenceCount(Date(2024, 1, 3)), 0);
    EXPECT_EQ(calculator.GetOccurrenceCount(Date(2024, 1, 15, 8)), 2);
    EXPECT_EQ(calculator.GetOccurrenceCount(Date(2024, 1, 18)), 3);
    EXPECT_EQ(calculator.GetOccurrenceCount(Date(2030, 1, 1)), 5);
}

// The finish date of 3 January plus 14 days gives 17 January as the last day. The range start of
// 10 January does not shorten the walk in this mode.
TEST(OccurrenceCalculator, ReminderModeLooksTwoWeeksPastTheFinishDate) {
    const TPatternFields pattern{.Count = 0, .Finish = Date(2024, 1, 3)};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), pattern), Date(2024, 1, 10), 50000.0,
        true);
    const std::vector<TOccurrence> got = Expand(calculator);
    ASSERT_EQ(got.size(), 17u); // 1 .. 17 January: reminders walk from the series' start
    EXPECT_EQ(got.front().Index, 0);
}

// 10 January comes before the start on the 15th, so it is never returned but still uses up index
// 0, and 10 February gets index 1. A yearly pattern differs: in YearlyMonthAlreadyPast the first
// date returned, a year later, has index 0.
TEST(OccurrenceCalculator, MonthlyFirstDateBeforeTheStartCountsInTheIndex) {
    const TPatternFields pattern{.Recurrence = reMonthly, .DayType = dtDay, .DayNumber = 10};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 15, 9), Date(2024, 1, 15, 10), pattern), Date(2024, 1, 15),
        Date(2024, 3, 31), false);
    const std::vector<TOccurrence> got = Expand(calculator);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_DOUBLE_EQ(got[0].Start, Date(2024, 2, 10, 9));
    EXPECT_EQ(got[0].Index, 1);
}

TEST(OccurrenceCalculator, FirstDayOfWeekComesFromTheLocale) {
    struct TMondayFirst final : IFirstDayOfWeekSource {
        int LocaleFirstDayOfWeek() const override { return 0; }
    } mondayFirst;
    SetFirstDayOfWeekSource(&mondayFirst);
    const TPatternFields pattern{
        .Recurrence = reWeekly, .Periodicity = 2, .OccurDays = kSunday | kMonday};
    TSchedulerOccurrenceCalculator calculator(
        Series(Date(2024, 1, 6, 9), Date(2024, 1, 6, 10), pattern), Date(2024, 1, 1), 50000.0,
        false);
    // The calculator is already built, so the walk below has to use the first day it took from the
    // source at that time.
    SetFirstDayOfWeekSource(nullptr);
    // Locale value 0 is Monday: Sunday 7 January closes the first week.
    EXPECT_EQ(Days(Expand(calculator, 3)),
              (std::vector<std::int64_t>{static_cast<std::int64_t>(Date(2024, 1, 7)),
                                         static_cast<std::int64_t>(Date(2024, 1, 15)),
                                         static_cast<std::int64_t>(Date(2024, 1, 21))}));
}

struct TUnusableCase {
    const char* Name;
    TPatternFields Pattern;
};

class UnusablePattern : public ::testing::TestWithParam<TUnusableCase> {};

// All ways into the calculator have to give up on a pattern without a usable date, in normal and
// in reminder mode alike. A step of zero, for example, would stay on the same date for ever if the
// walk were let in.
TEST_P(UnusablePattern, YieldsNoOccurrence) {
    const TRecurrenceSeries series =
        Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), GetParam().Pattern);
    TSchedulerOccurrenceCalculator calculator(series, 0.0, kMaxSeriesDate, false);
    EXPECT_FALSE(calculator.GetNextOccurrence());
    EXPECT_FALSE(calculator.CalcOccurrence(3));
    EXPECT_EQ(calculator.GetOccurrenceCount(kMaxSeriesDate), 0);
    TSchedulerOccurrenceCalculator reminders(series, 0.0, kMaxSeriesDate, true);
    EXPECT_FALSE(reminders.GetNextOccurrence());
}

// These values sit just outside what is accepted. Day 31 is clamped to shorter months, but 32 is
// refused; 29 February falls back to the 28th in common years, but the 30th exists in no year and
// is refused. Positions of a weekday run from 1 to 5, and bit 7 of OccurDays stands for no day, so
// 0x80 alone counts as an empty week.
const TUnusableCase kUnusableCases[] = {
    {"DailyPeriodicityZero", {.Recurrence = reDaily, .Periodicity = 0}},
    {"DailyUnknownDayType", {.Recurrence = reDaily, .DayType = 11}},
    {"WeeklyNegativePeriodicity", {.Recurrence = reWeekly, .Periodicity = -1, .OccurDays = 2}},
    {"WeeklyNoDay", {.Recurrence = reWeekly, .Periodicity = 1, .OccurDays = 0}},
    {"WeeklyOnlyTheUnusedBit", {.Recurrence = reWeekly, .Periodicity = 1, .OccurDays = 0x80}},
    {"MonthlyPeriodicityZero", {.Recurrence = reMonthly, .Periodicity = 0, .DayType = dtDay}},
    {"MonthlyDayZero", {.Recurrence = reMonthly, .DayType = dtDay, .DayNumber = 0}},
    {"MonthlyDay32", {.Recurrence = reMonthly, .DayType = dtDay, .DayNumber = 32}},
    {"MonthlySixthMonday", {.Recurrence = reMonthly, .DayType = dtMonday, .DayNumber = 6}},
    {"MonthlyNoPosition", {.Recurrence = reMonthly, .DayType = dtWeekDay, .DayNumber = 0}},
    {"MonthlyUnknownDayType", {.Recurrence = reMonthly, .DayType = 200, .DayNumber = 1}},
    {"YearlyMonthZero", {.Recurrence = reYearly, .Periodicity = 0, .DayType = dtDay}},
    {"YearlyMonth13", {.Recurrence = reYearly, .Periodicity = 13, .DayType = dtDay}},
    {"YearlyEveryZeroYears",
     {.Recurrence = reYearly, .Periodicity = 1, .DayType = dtDay, .YearPeriodicity = 0}},
    {"YearlyThirtiethOfFebruary",
     {.Recurrence = reYearly, .Periodicity = 2, .DayType = dtDay, .DayNumber = 30}},
    {"UnknownRecurrence", {.Recurrence = 4}},
};

INSTANTIATE_TEST_SUITE_P(Patterns, UnusablePattern, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Converting a NaN, an infinity or a number this large to an integer day is undefined in C++, so
// such times have to be turned away before any date arithmetic.
TEST(OccurrenceCalculator, UnusableTimesYieldNoOccurrence) {
    for (const double start : {std::nan(""), HUGE_VAL, -1e300, 1e300}) {
        TSchedulerOccurrenceCalculator calculator(Series(start, start, {}), 0.0, 1e9, false);
        EXPECT_FALSE(calculator.GetNextOccurrence()) << start;
    }
    // A NaN range start is neither before nor after any date, as every ordered comparison with it
    // is false, so it needs a check of its own.
    TSchedulerOccurrenceCalculator noRange(Series(Date(2024, 1, 1), Date(2024, 1, 2), {}),
                                           std::nan(""), 50000.0, false);
    EXPECT_FALSE(noRange.GetNextOccurrence());
}

// 0x7FFFFFFF is the largest 32-bit int, so a single step added or multiplied in that type could
// overflow. The weekly pattern names all seven days and may yield what is left of its first week,
// hence the limit of 7; the others have no second date within the calendar.
TEST(OccurrenceCalculator, HugeStepsStopAtTheLastCalendarDay) {
    const TPatternFields patterns[] = {
        {.Recurrence = reDaily, .Periodicity = 0x7FFFFFFF},
        {.Recurrence = reWeekly, .Periodicity = 0x7FFFFFFF, .OccurDays = 0x7F},
        {.Recurrence = reMonthly, .Periodicity = 0x7FFFFFFF, .DayType = dtDay},
        {.Recurrence = reYearly, .Periodicity = 1, .DayType = dtDay, .YearPeriodicity = 0x7FFFFFFF},
    };
    for (const TPatternFields& pattern : patterns) {
        TSchedulerOccurrenceCalculator calculator(
            Series(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), pattern), 0.0, 1e12, false);
        EXPECT_LE(Expand(calculator).size(), 7u);
        EXPECT_FALSE(calculator.CalcOccurrence(0x7FFFFFFF));
        EXPECT_GE(calculator.GetOccurrenceCount(1e12), 1);
    }
}

// Entering a range arithmetically must land exactly where walking from the
// series' start lands: same dates, same indexes, same validity.
TEST(OccurrenceCalculator, EnteringARangeMatchesWalkingFromTheStart) {
    // The fixed seed makes every run draw the same rounds with a given standard library. All
    // values come from this one stream, so adding or moving a pick changes every round after it.
    std::mt19937 random(20240101);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 3000; ++round) {
        TPatternFields p;
        p.Recurrence = static_cast<std::uint8_t>(pick(0, 3));
        p.Periodicity = pick(1, 5);
        p.OccurDays = static_cast<std::uint8_t>(pick(1, 127));
        p.YearPeriodicity = pick(1, 4);
        p.DayType = static_cast<std::uint8_t>(pick(0, 10));
        // Each draw stays within what the calculator accepts, since an unusable pattern would
        // leave the walk empty and fail the round.
        p.DayNumber = p.DayType == dtDay ? pick(1, 31) : pick(1, 5);
        if (p.Recurrence == reYearly) {
            p.Periodicity = pick(1, 12);
            // For a yearly pattern Periodicity is the month. Taking the month's length from the
            // leap year 2000 lets 29 February through but never the 30th.
            if (p.DayType == dtDay)
                p.DayNumber = pick(1, date_arith::DaysInMonth(2000, p.Periodicity));
        }
        // A count of 0 leaves the end to Finish, which can fall up to five days before the start,
        // so some series have dates but not one valid occurrence.
        p.Count = pick(-1, 40);
        const double start = Date(2015, 1, 1) + pick(0, 3650) + pick(0, 1439) / 1440.0;
        p.Finish = start + pick(-5, 900);
        // A length of up to 3000 minutes, or 50 hours, brings in occurrences that run over
        // midnight, even twice.
        const TRecurrenceSeries series = Series(start, start + pick(0, 3000) / 1440.0, p);
        const int firstDay = pick(0, 6);

        TSchedulerOccurrenceCalculator walker(series, start, kMaxSeriesDate, false, firstDay);
        std::vector<TOccurrence> all;
        std::vector<bool> valid;
        // GetNextOccurrence still moves to the next date when it returns false because the series
        // has ended. The walk therefore goes on and records those dates as not valid, and stops
        // early only when no occurrence is there, which a negative index shows.
        while (all.size() < 400) {
            const bool ok = walker.GetNextOccurrence();
            if (walker.OccurrenceIndex() < 0)
                break;
            all.push_back(
                {walker.OccurrenceIndex(), walker.OccurrenceStart(), walker.OccurrenceFinish()});
            valid.push_back(ok);
        }
        ASSERT_FALSE(all.empty());

        const std::size_t from =
            static_cast<std::size_t>(pick(0, static_cast<int>(all.size()) - 1));
        // The range opens on the chosen occurrence's day or the day before, so it begins either on
        // a date of the pattern or possibly in a gap between two.
        const double rangeStart = std::floor(all[from].Start) - pick(0, 1);
        TSchedulerOccurrenceCalculator entering(series, rangeStart, kMaxSeriesDate, false,
                                                firstDay);
        // Finds the first walked occurrence that starts in the range. With the range opening a day
        // early this can be the one before the chosen occurrence, as in a daily pattern.
        std::size_t expected = 0;
        while (expected < all.size() && all[expected].Start < rangeStart)
            ++expected;
        for (int step = 0; step < 5 && expected < all.size(); ++step, ++expected) {
            const bool ok = entering.GetNextOccurrence();
            ASSERT_EQ(entering.OccurrenceIndex(), all[expected].Index) << "round " << round;
            ASSERT_DOUBLE_EQ(entering.OccurrenceStart(), all[expected].Start);
            ASSERT_DOUBLE_EQ(entering.OccurrenceFinish(), all[expected].Finish);
            // An element of vector<bool> is a proxy object, so it is turned into a plain bool for
            // the comparison.
            ASSERT_EQ(ok, static_cast<bool>(valid[expected]));
        }

        const TOccurrence& target = all[from];
        TSchedulerOccurrenceCalculator numbered(series, start, kMaxSeriesDate, false, firstDay);
        // The number comes from the stored index, not from the place in the list: a monthly series
        // whose first date precedes its start begins at index 1. It has to succeed for occurrences
        // past the count or finish date as well.
        ASSERT_TRUE(numbered.CalcOccurrence(target.Index + 1));
        EXPECT_DOUBLE_EQ(numbered.OccurrenceStart(), target.Start);

        // Counts only occurrences the walk reported as valid, so the expected number stops growing
        // once the series has ended. The calculator asked is the one that has already walked far
        // ahead, which must not affect its count.
        int validUpTo = 0;
        for (std::size_t i = 0; i <= from; ++i)
            validUpTo += valid[i] ? 1 : 0;
        EXPECT_EQ(walker.GetOccurrenceCount(target.Start), validUpTo) << "round " << round;
    }
}

} // namespace
} // namespace kelmo
