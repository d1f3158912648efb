#pragma once

#include <cstdint>

// Whole-day arithmetic on day numbers (days since 1899-12-30, the date part of
// the engine's date-times). Weekdays are 0 Sunday .. 6 Saturday.
namespace kelmo::date_arith {

// The first and last day numbers the engine can turn into a calendar date
// (0001-01-01 and 9999-12-31); recurrence stops outside them.
inline constexpr std::int64_t kMinDay = -693593;
inline constexpr std::int64_t kMaxDay = 2958465;

struct TCivilDate {
    std::int64_t Year;
    int Month; // 1..12
    int Day;   // 1..31
};

bool IsLeapYear(std::int64_t year);
int DaysInMonth(std::int64_t year, int month);
std::int64_t EncodeDate(std::int64_t year, int month, int day);
TCivilDate DecodeDate(std::int64_t dayNumber);

// Zero-based month counter: year * 12 + month - 1.
std::int64_t MonthIndex(std::int64_t year, int month);
std::int64_t MonthIndexOfDay(std::int64_t dayNumber);

inline int DayOfWeek(std::int64_t dayNumber) {
    // Day 0 (1899-12-30) was a Saturday.
    const std::int64_t r = (dayNumber + 6) % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Whole days of a date-time, or false when it is not a usable calendar date.
bool DayOf(double dateTime, std::int64_t& day);

// Number of days d in [from, to) whose weekday bit is set in mask (bit 0 Sunday).
std::int64_t CountDaysInMask(std::int64_t from, std::int64_t to, unsigned mask);
// The first day on or after `from` whose weekday bit is set in a non-empty mask.
std::int64_t FirstDayInMask(std::int64_t from, unsigned mask);

} // namespace kelmo::date_arith
