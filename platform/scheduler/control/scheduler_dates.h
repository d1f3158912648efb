#pragma once
// Dates of the engine (days since 1899-12-30, the fraction the time of day) as
// the views show them, and the program-wide 12/24-hour switch.
#include <QDate>
#include <QString>
#include <cmath>

namespace kelmo {

// Whole day of a date-time; robust against values a hair below midnight.
inline int dayOf(double dateTime) {
    return static_cast<int>(std::floor(dateTime + 1e-9));
}
QDate toQDate(int day);
int fromQDate(const QDate& date);
// Rounds to whole minutes.
double roundToMinute(double dateTime);
// The current date.
int today();
// 0 Sunday .. 6 Saturday.
int dayOfWeek(int day);
// The first day of the week that holds day, weeks starting on firstDayOfWeek.
int weekStart(int day, int firstDayOfWeek);

// true: times show as 13:30; false: as 1:30 pm. A global of the platform, not
// restored from any saved state.
bool Is24HourTimeFormat();
void SetIs24HourTimeFormat(bool value);

// "9:30" or "9:30 am"; withMinutes false gives "9 am" / "09" for ruler labels.
QString formatTime(double dateTime);
QString formatHour(int hour);
// "Monday, May 13" and friends.
QString formatLongDay(int day);
QString formatShortDay(int day);

} // namespace kelmo
