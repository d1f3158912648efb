/*
 * Turns day numbers into calendar dates and back, and counts weekdays over a range. Dates are
 * worked out in years that begin in March, within eras of 400 years (146097 days), so that the
 * leap day is the last day of its year.
 */
#include "calendar-store/core/date_arith.h"

#include <bit>
#include <cmath>

namespace kelmo::date_arith {
namespace {

// Days from 1899-12-30 to 1970-01-01.
constexpr std::int64_t kUnixEpochDay = 25569;

// Civil-from-days and days-from-civil on the proleptic Gregorian calendar,
// counted from 1970-01-01 in eras of 400 years.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February belong to the year before, which puts 1 March at doy 0.
    y -= m <= 2;
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

std::int64_t EncodeDate(std::int64_t year, int month, int day) {
    return DaysFromCivil(year, month, day) + kUnixEpochDay;
}

TCivilDate DecodeDate(std::int64_t dayNumber) {
    // Day 25569 gives z 719468, era 4 and doe 135080, hence yoe 369, doy 306 and mp 10: 1 January,
    // in the year 369 + 1600 + 1 = 1970.
    const std::int64_t z = dayNumber - kUnixEpochDay + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}

std::int64_t MonthIndex(std::int64_t year, int month) {
    return year * 12 + month - 1;
}

std::int64_t MonthIndexOfDay(std::int64_t dayNumber) {
    const TCivilDate date = DecodeDate(dayNumber);
    return MonthIndex(date.Year, date.Month);
}

bool DayOf(double dateTime, std::int64_t& day) {
    if (!std::isfinite(dateTime))
        return false;
    const double whole = std::floor(dateTime);
    // Tested as doubles, since casting a value out of range is undefined; day stays untouched when
    // the answer is false.
    if (whole < static_cast<double>(kMinDay) || whole > static_cast<double>(kMaxDay))
        return false;
    day = static_cast<std::int64_t>(whole);
    return true;
}

std::int64_t CountDaysInMask(std::int64_t from, std::int64_t to, unsigned mask) {
    if (to <= from)
        return 0;
    const std::int64_t span = to - from;
    // A whole week holds each weekday once. Ten days from a Monday with Monday to Friday in the
    // mask (0x3E) give 5 for the week and 3 for the days left, so 8.
    std::int64_t count = span / 7 * std::popcount(mask & 0x7Fu);
    int weekday = DayOfWeek(from);
    for (std::int64_t i = 0; i < span % 7; ++i, weekday = (weekday + 1) % 7)
        count += (mask >> weekday) & 1u;
    return count;
}

std::int64_t FirstDayInMask(std::int64_t from, unsigned mask) {
    int weekday = DayOfWeek(from);
    std::int64_t day = from;
    // With none of the seven bits set this would never end.
    while (((mask >> weekday) & 1u) == 0) {
        ++day;
        weekday = (weekday + 1) % 7;
    }
    return day;
}

} // namespace kelmo::date_arith
