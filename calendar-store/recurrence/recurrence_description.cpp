/*
 * Turns a recurrence info into English text by joining fragments. GetRecurrenceDescriptionString
 * decodes the packed record, PatternText words the rule, and RangeText and TimeText add the dates
 * and the time of day. The latter two begin their text with a space, so the pieces are joined
 * without separators. Fixed words are English, while names, dates and times come from
 * LocaleFormats. Longer durations go through the replaceable MinutesToTextProc rather than
 * straight to MinutesToText.
 */
#include "calendar-store/recurrence/recurrence_description.h"

#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/recurrence_info_data.h"
#include "calendar-store/locale/scheduler_locale.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace kelmo {

TGetRecurrenceDescriptionStringProc GetRecurrenceDescriptionStringProc =
    GetRecurrenceDescriptionString;
// TimeText calls through this variable, so a replacement also changes the durations inside
// descriptions. An emptied one would throw std::bad_function_call there.
TMinutesToTextProc MinutesToTextProc = MinutesToText;

namespace {

const char* const kOrdinals[5] = {"first", "second", "third", "fourth", "last"};
// Indexed by day type minus dtEveryDay, so the order must follow the enumerators from dtEveryDay
// to dtWeekEndDay.
const char* const kDayKinds[3] = {"day", "weekday", "weekend day"};

// "%d" and "%s" filled in order, as the fixed texts are written.
std::string Format(const char* pattern, std::initializer_list<std::string> values) {
    std::string text;
    auto value = values.begin();
    for (const char* p = pattern; *p; ++p) {
        // The letter is not matched against the value, since all values arrive as text. Once the
        // values run out, further placeholders are copied as they stand. Inserted values are not
        // scanned again, so a percent sign in a locale name does no harm.
        if (*p == '%' && (p[1] == 'd' || p[1] == 's') && value != values.end()) {
            text += *value++;
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// Up to 15 significant digits, no trailing zeros, the locale's decimal separator.
std::string GeneralNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    std::string result;
    for (const char* p = text; *p; ++p) {
        if (*p == '.')
            result += LocaleFormats().DecimalSeparator();
        else
            result += *p;
    }
    return result;
}

std::string Ordinal(std::int32_t dayNumber) {
    return dayNumber >= 1 && dayNumber <= 5 ? kOrdinals[dayNumber - 1] : "";
}

std::string DayKind(std::uint8_t dayType) {
    if (dayType >= dtEveryDay && dayType <= dtWeekEndDay)
        return kDayKinds[dayType - dtEveryDay];
    if (dayType >= dtSunday && dayType <= dtSaturday)
        return LocaleFormats().LongDayName(dayType - dtSunday);
    return "";
}

std::string MonthName(std::int32_t month) {
    return month >= 1 && month <= 12 ? LocaleFormats().LongMonthName(month) : "";
}

// "Monday", "Monday and Friday", "Monday, Wednesday and Friday".
std::string DayList(std::uint8_t occurDays) {
    std::vector<std::string> names;
    for (int day = 0; day < 7; ++day) {
        // Bit 0 is Sunday, so the list runs from Sunday whatever the locale's first weekday; bit 7
        // is ignored. 0x2A has bits 1, 3 and 5: Monday gets a comma, Wednesday a space, and Friday
        // is preceded by "and".
        if ((occurDays >> day) & 1u)
            names.push_back(LocaleFormats().LongDayName(day));
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i + 1 == names.size() && i > 0)
            text += "and ";
        text += names[i];
        if (i + 2 < names.size())
            text += ", ";
        else if (i + 2 == names.size())
            text += " ";
    }
    return text;
}

std::string PatternText(const TSchedulerEventRecurrenceInfoData& d) {
    const std::string periodicity = Number(d.Periodicity);
    switch (d.Recurrence) {
    case reDaily:
        // Tested before the periodicity, which has no part in the text for weekdays.
        if (d.DayType == dtWeekDay)
            return "every weekday";
        return d.Periodicity == 1 ? "every day" : Format("every %d days", {periodicity});
    case reWeekly:
        if (d.Periodicity == 1)
            return "every " + DayList(d.OccurDays);
        return Format("every %d weeks on %s", {periodicity, DayList(d.OccurDays)});
    case reMonthly:
        // With dtDay the DayNumber is a date in the month; with other day types it is an ordinal
        // from 1 to 5, where 5 means the last.
        if (d.DayType == dtDay) {
            if (d.Periodicity == 1)
                return Format("day %d of every month", {Number(d.DayNumber)});
            return Format("day %d of every %d months", {Number(d.DayNumber), periodicity});
        }
        if (d.Periodicity == 1)
            return Format("the %s %s of every month", {Ordinal(d.DayNumber), DayKind(d.DayType)});
        return Format("the %s %s of every %d months",
                      {Ordinal(d.DayNumber), DayKind(d.DayType), periodicity});
    case reYearly:
        // In a yearly rule Periodicity holds the month, 1 to 12, not an interval.
        if (d.DayType == dtDay)
            return Format("every %s %d", {MonthName(d.Periodicity), Number(d.DayNumber)});
        return Format("the %s %s of %s",
                      {Ordinal(d.DayNumber), DayKind(d.DayType), MonthName(d.Periodicity)});
    default:
        return "";
    }
}

std::string RangeText(const TSchedulerEventRecurrenceInfo& info) {
    std::string text = " effective " + LocaleFormats().ShortDate(info.Start());
    // A negative Count means a series without end, for which GetEndDate returns a marker that must
    // not be printed as a date.
    if (info.Count() >= 0)
        text += " until " + LocaleFormats().ShortDate(info.GetEndDate());
    return text;
}

std::string TimeText(const TSchedulerEvent& owner) {
    const TSchedulerEvent* source = &owner;
    // An exception or occurrence is described with its pattern's times, not its own.
    if (owner.EventType() != etPattern && owner.Pattern())
        source = owner.Pattern();
    const double duration = source->Duration();
    // An all-day event of one day needs no times; a longer one still gets its start and length.
    if (source->AllDayEvent() && duration == 1.0)
        return "";
    std::string text = " from " + LocaleFormats().ShortTime(source->Start());
    // From one day upwards a closing time alone would not tell the day, so the length is given
    // instead.
    if (duration < 1.0)
        return text + " to " + LocaleFormats().ShortTime(source->Finish());
    // Rounded because fractions of a day are seldom exact in binary; 1.5 days gives 2160 minutes.
    return text + " for " + MinutesToTextProc(static_cast<int>(std::lround(duration * 1440)));
}

} // namespace

std::string GetRecurrenceDescriptionString(const TSchedulerEventRecurrenceInfo* recurrenceInfo,
                                           bool fullDescription) {
    if (!recurrenceInfo || !recurrenceInfo->Owner()->IsRecurring())
        return "";
    const TSchedulerEvent& owner = *recurrenceInfo->Owner();
    // A record of the wrong length decodes to the default one and so reads "every day".
    const std::string pattern = PatternText(StringToRecurrenceInfoData(recurrenceInfo->GetData()));
    if (!fullDescription)
        return pattern + TimeText(owner);
    return "Occurs " + pattern + RangeText(*recurrenceInfo) + TimeText(owner) + ".";
}

std::string MinutesToText(int minutes) {
    // Widened so that the multiplications below cannot overflow an int.
    const std::int64_t m = minutes;
    if (m >= 10080 && m % 10080 == 0)
        return Format("%d %s", {Number(m / 10080), m == 10080 ? "week" : "weeks"});
    // Days are used when they come out with at most two decimals: 2160 gives "1.5 days", but 1500
    // fails the test and becomes "25 hours". Hours allow one decimal, so 90 is "1.5 hours" and 100
    // stays "100 minutes".
    if (m >= 1440 && m * 100 % 1440 == 0)
        return Format("%s %s", {GeneralNumber(m / 1440.0), m == 1440 ? "day" : "days"});
    if (m >= 60 && m * 10 % 60 == 0)
        return Format("%s %s", {GeneralNumber(m / 60.0), m == 60 ? "hour" : "hours"});
    return Format("%d %s", {Number(m), m == 1 ? "minute" : "minutes"});
}

} // namespace kelmo
