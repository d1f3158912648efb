#pragma once

#include <string>

// The user's locale as the engine sees it. The programs plug in their own
// sources (the desktop locale); without one the engine uses English (United
// States). Text is 8-bit, in the engine's code page.
namespace kelmo {

class IFirstDayOfWeekSource {
public:
    virtual ~IFirstDayOfWeekSource() = default;
    // The locale's value: 0 Monday .. 6 Sunday.
    virtual int LocaleFirstDayOfWeek() const = 0;
};

class ILocaleFormats {
public:
    virtual ~ILocaleFormats() = default;
    virtual std::string LongDayName(int weekday) const = 0; // 0 Sunday .. 6 Saturday
    virtual std::string LongMonthName(int month) const = 0; // 1 .. 12
    virtual std::string ShortDate(double dateTime) const = 0;
    virtual std::string ShortTime(double dateTime) const = 0;
    virtual std::string DecimalSeparator() const = 0;
};

const IFirstDayOfWeekSource& FirstDayOfWeekSource();
// nullptr restores the built-in source. The caller keeps the object alive.
void SetFirstDayOfWeekSource(const IFirstDayOfWeekSource* source);

const ILocaleFormats& LocaleFormats();
void SetLocaleFormats(const ILocaleFormats* formats);

// The first day of the week numbered as the engine numbers weekdays (0 Sunday).
int FirstDayOfWeek();

} // namespace kelmo
