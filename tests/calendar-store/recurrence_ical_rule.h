/*
 * Builds the text of an RRULE from the fields of one pattern record. The recurrence kind picks the
 * FREQ part, the two position helpers add the day part for monthly and yearly rules, and the count
 * field decides how the rule ends. Nothing is validated, so the record must already hold values
 * that the chosen branch can use.
 */
#pragma once

// Writes a pattern record as an iCalendar rule with the same meaning, for the
// comparisons with libical in tests and benchmarks. The clamp to a month's last
// day and position 5 ("last") become BYSETPOS=-1 rules.
#include "calendar-store/core/recurrence_info_data.h"

#include <string>

namespace kelmo::recurrence_test {

inline std::string IcalRule(const TSchedulerEventRecurrenceInfoData& d, int firstDayOfWeek,
                            const std::string& until) {
    static const char* const kDays[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    const auto position = [&] {
        return d.DayNumber == 5 ? std::string("-1") : std::to_string(d.DayNumber);
    };
    const auto dayPart = [&]() -> std::string {
        switch (d.DayType) {
        case dtDay: {
            // Each month has days 1 to 28, so no clamp is needed here.
            if (d.DayNumber <= 28)
                return std::string(";BYMONTHDAY=") + std::to_string(d.DayNumber);
            // For day 31 the list is 28,29,30,31, and BYSETPOS=-1 keeps the last one the month
            // has: 30 in April, 28 or 29 in February.
            std::string days = ";BYMONTHDAY=28";
            for (int n = 29; n <= d.DayNumber; ++n)
                days += std::string(",") + std::to_string(n);
            days += ";BYSETPOS=-1";
            return days;
        }
        case dtEveryDay:
            return d.DayNumber == 5 ? ";BYMONTHDAY=-1"
                                    : std::string(";BYMONTHDAY=") + std::to_string(d.DayNumber);
        case dtWeekDay:
            return ";BYDAY=MO,TU,WE,TH,FR;BYSETPOS=" + position();
        case dtWeekEndDay:
            return ";BYDAY=SA,SU;BYSETPOS=" + position();
        default: {
            std::string day = ";BYDAY=";
            day += position();
            // The subtraction needs DayType to be one of seven consecutive values that start at
            // dtSunday, in the order of kDays. Position 5 on a Tuesday gives ";BYDAY=-1TU".
            day += kDays[d.DayType - dtSunday];
            return day;
        }
        }
    };
    std::string rule;
    switch (d.Recurrence) {
    case reDaily:
        // The weekday and weekend forms carry no INTERVAL, so Periodicity has no effect on them.
        if (d.DayType == dtWeekDay)
            rule = "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR";
        else if (d.DayType == dtWeekEndDay)
            rule = "FREQ=DAILY;BYDAY=SA,SU";
        else
            rule = std::string("FREQ=DAILY;INTERVAL=") + std::to_string(d.Periodicity);
        break;
    case reWeekly: {
        rule = std::string("FREQ=WEEKLY;INTERVAL=") + std::to_string(d.Periodicity) + ";BYDAY=";
        bool first = true;
        for (int day = 0; day < 7; ++day) {
            // Bit 0 is Sunday: OccurDays 34 (bits 1 and 5) gives "MO,FR".
            if ((d.OccurDays >> day) & 1) {
                if (!first)
                    rule += ',';
                rule += kDays[day];
                first = false;
            }
        }
        // With an interval above 1 the first day of the week decides which days fall into the same
        // active week.
        rule += std::string(";WKST=") + kDays[firstDayOfWeek];
        break;
    }
    case reMonthly:
        rule = std::string("FREQ=MONTHLY;INTERVAL=") + std::to_string(d.Periodicity) + dayPart();
        break;
    default:
        // In a yearly pattern Periodicity is the month number and YearPeriodicity the interval.
        rule = std::string("FREQ=YEARLY;INTERVAL=") + std::to_string(d.YearPeriodicity) +
               std::string(";BYMONTH=") + std::to_string(d.Periodicity) + dayPart();
        break;
    }
    // A negative count adds neither part, so the rule has no end. The until text is inserted as it
    // is and must already be in iCalendar form.
    if (d.Count > 0)
        rule += std::string(";COUNT=") + std::to_string(d.Count);
    else if (d.Count == 0)
        rule += ";UNTIL=" + until;
    return rule;
}

} // namespace kelmo::recurrence_test
