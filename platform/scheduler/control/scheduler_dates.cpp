/*
 * Converts between the engine's day numbers and QDate, finds weekdays and week starts by modular
 * arithmetic, and builds display text, where one process-wide flag picks 12 or 24-hour times and
 * the default locale names the days.
 */
#include "platform/scheduler/control/scheduler_dates.h"

#include <QLocale>

namespace kelmo {

namespace {
const QDate kEpoch(1899, 12, 30);
bool g24Hour = false;
} // namespace

QDate toQDate(int day) {
    return kEpoch.addDays(day);
}

int fromQDate(const QDate& date) {
    return static_cast<int>(kEpoch.daysTo(date));
}

double roundToMinute(double dateTime) {
    return std::round(dateTime * 1440.0) / 1440.0;
}

int today() {
    return fromQDate(QDate::currentDate());
}

// The second modulo keeps days before the epoch in range: day -7 gives -1, then 6, a Saturday.
int dayOfWeek(int day) {
    // Day 0 (1899-12-30) was a Saturday.
    return ((day + 6) % 7 + 7) % 7;
}

// Adding 7 keeps the distance from going negative: for a Sunday in weeks starting on Monday, 0 - 1
// + 7 goes back six days.
int weekStart(int day, int firstDayOfWeek) {
    return day - ((dayOfWeek(day) - firstDayOfWeek + 7) % 7);
}

bool Is24HourTimeFormat() {
    return g24Hour;
}

void SetIs24HourTimeFormat(bool value) {
    g24Hour = value;
}

QString formatTime(double dateTime) {
    // The last modulo turns 23:59:40, which rounds to 1440 minutes, into midnight instead of hour
    // 24.
    const int minutes =
        static_cast<int>(std::lround((dateTime - std::floor(dateTime)) * 1440.0)) % 1440;
    const int hour = minutes / 60;
    const int minute = minutes % 60;
    if (g24Hour)
        return QStringLiteral("%1:%2").arg(hour).arg(minute, 2, 10, QLatin1Char('0'));
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString formatHour(int hour) {
    if (g24Hour)
        return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(h12);
}

QString formatLongDay(int day) {
    return QLocale().toString(toQDate(day), QStringLiteral("dddd, MMMM d"));
}

QString formatShortDay(int day) {
    return QLocale().toString(toQDate(day), QStringLiteral("ddd d"));
}

} // namespace kelmo
