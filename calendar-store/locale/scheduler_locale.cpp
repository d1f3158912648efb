/*
 * Supplies weekday, month, date and time texts and the first day of the week through two
 * replaceable sources. Each source pointer starts at a built-in object and returns to it on null,
 * so the accessors can dereference it without a test. FirstDayOfWeek converts from the locale's
 * numbering to the engine's.
 */
#include "calendar-store/locale/scheduler_locale.h"

#include "calendar-store/core/date_arith.h"

#include <cmath>
#include <cstdio>

namespace kelmo {
namespace {

class TUnitedStatesFirstDay final : public IFirstDayOfWeekSource {
public:
    // 6 is Sunday in the locale's numbering; FirstDayOfWeek turns it into 0.
    int LocaleFirstDayOfWeek() const override { return 6; }
};

class TUnitedStatesFormats final : public ILocaleFormats {
public:
    std::string LongDayName(int weekday) const override {
        static const char* const kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
        return weekday >= 0 && weekday < 7 ? kNames[weekday] : "";
    }

    std::string LongMonthName(int month) const override {
        static const char* const kNames[12] = {"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
        return month >= 1 && month <= 12 ? kNames[month - 1] : "";
    }

    std::string ShortDate(double dateTime) const override {
        std::int64_t day = 0;
        // A value that DayOf cannot turn into a day number gives an empty text.
        if (!date_arith::DayOf(dateTime, day))
            return "";
        const date_arith::TCivilDate date = date_arith::DecodeDate(day);
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d/%lld", date.Month, date.Day,
                      static_cast<long long>(date.Year));
        return text;
    }

    std::string ShortTime(double dateTime) const override {
        if (!std::isfinite(dateTime))
            return "";
        // Floor keeps the fraction from 0 up for negative values too: -0.25 gives 0.75, which is
        // 6:00 PM.
        const double fraction = dateTime - std::floor(dateTime);
        // Rounds to milliseconds first, then cuts to whole minutes, so a tiny floating-point error
        // does not show the minute before. Rounding can reach 1440 just before midnight; the
        // remainder brings that back to 0, shown as 12:00 AM.
        const long long minutes = std::llround(fraction * 86400000.0) / 60000 % 1440;
        const int hour = static_cast<int>(minutes / 60);
        // Hours 0 and 12 both show as 12; 15 shows as 3.
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d %s", hour12, static_cast<int>(minutes % 60),
                      hour < 12 ? "AM" : "PM");
        return text;
    }

    std::string DecimalSeparator() const override { return "."; }
};

const TUnitedStatesFirstDay gBuiltInFirstDay;
const TUnitedStatesFormats gBuiltInFormats;
const IFirstDayOfWeekSource* gFirstDay = &gBuiltInFirstDay;
const ILocaleFormats* gFormats = &gBuiltInFormats;

} // namespace

const IFirstDayOfWeekSource& FirstDayOfWeekSource() {
    return *gFirstDay;
}

void SetFirstDayOfWeekSource(const IFirstDayOfWeekSource* source) {
    gFirstDay = source ? source : &gBuiltInFirstDay;
}

const ILocaleFormats& LocaleFormats() {
    return *gFormats;
}

void SetLocaleFormats(const ILocaleFormats* formats) {
    gFormats = formats ? formats : &gBuiltInFormats;
}

int FirstDayOfWeek() {
    const int localeValue = FirstDayOfWeekSource().LocaleFirstDayOfWeek();
    // A source may return a value outside its range; the week then starts on Sunday. Otherwise
    // Monday, 0, becomes 1 and Sunday, 6, becomes 0.
    if (localeValue < 0 || localeValue > 6)
        return 0;
    return (localeValue + 1) % 7;
}

} // namespace kelmo
