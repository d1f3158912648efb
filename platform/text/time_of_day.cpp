/*
 * Reads a time by trying fixed formats in turn, and writes it in the first of them, so that
 * written text reads back.
 */
#include "platform/text/time_of_day.h"

#include <QRegularExpression>
#include <QString>

namespace kelmo {

std::optional<QTime> timeOfDayFromText(const std::string& text) {
    QString value = QString::fromLatin1(text).trimmed();
    // A date in front ("30.12.1899 8:00:00") is not part of the time of day.
    const qsizetype blank = value.indexOf(' ');
    // In "5:00:00 PM" the part before the blank has no date separator, so nothing is cut off.
    if (blank > 0 && value.left(blank).contains(QRegularExpression("[./-]")))
        value = value.mid(blank + 1).trimmed();
    for (const char* format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
        const QTime time = QTime::fromString(value, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

std::string timeOfDayText(const QTime& time) {
    return time.toString("H:mm:ss").toStdString();
}

} // namespace kelmo
