#include "platform/export/export_text.h"

#include "platform/files/whole_file.h"
#include "platform/scheduler/control/scheduler_dates.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace kelmo {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// The text an export gathers before it writes it to the file.
constexpr qsizetype kOutputPiece = 32 * 1024;

bool allowedControl(char16_t c) {
    return c == '\t' || c == '\n';
}

// The day and the minute of the day; no time zone is involved.
struct DayAndMinute {
    QString day;
    int minute;
};

// Writes the value's last digits into the place, with leading zeros.
void putDigits(char* place, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        place[i] = static_cast<char>('0' + value % 10);
}

// "2024-05-13": every export writes two dates per event, so the digits are
// written directly. Years beyond four digits are written as Qt writes them
// (as nothing).
QString isoDay(int day) {
    const QDate date = toQDate(day);
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    date.getDate(&year, &month, &dayOfMonth);
    if (!date.isValid() || year < 0 || year > 9999)
        return date.toString(Qt::ISODate);
    char text[] = "yyyy-MM-dd";
    putDigits(text, year, 4);
    putDigits(text + 5, month, 2);
    putDigits(text + 8, dayOfMonth, 2);
    return QString::fromLatin1(text, 10);
}

DayAndMinute dayAndMinute(double dateTime) {
    const double minutes = std::round(dateTime * 1440.0);
    const int day = static_cast<int>(std::floor(minutes / 1440.0));
    return {isoDay(day), static_cast<int>(minutes - day * 1440.0)};
}

// The day, the separator and the time as hh:mm.
QString dayAndTime(double dateTime, char separator) {
    const DayAndMinute moment = dayAndMinute(dateTime);
    char time[] = " hh:mm";
    time[0] = separator;
    putDigits(time + 1, moment.minute / 60, 2);
    putDigits(time + 4, moment.minute % 60, 2);
    return moment.day + QLatin1String(time, 6);
}

// Nearly every text needs no change: it is taken as it is.
bool isClean(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x20 || allowedControl(code)) && !QChar::isSurrogate(code) && code < 0xFFFE;
    });
}

} // namespace

QString cleanExportText(const QString& text) {
    if (isClean(text))
        return text;
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString clean;
    clean.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const char16_t c = lines.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < lines.size() &&
            QChar::isLowSurrogate(lines.at(i + 1).unicode())) {
            clean.append(lines.at(i));
            clean.append(lines.at(++i));
        } else if ((c < 0x20 && !allowedControl(c)) || QChar::isSurrogate(c) || c == 0xFFFE ||
                   c == 0xFFFF) {
            clean.append(QChar(kReplacement));
        } else {
            clean.append(QChar(c));
        }
    }
    return clean;
}

QString escapeMarkup(const QString& text) {
    const auto isMarkup = [](QChar c) {
        return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    };
    if (std::none_of(text.begin(), text.end(), isMarkup))
        return text;
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString formatExportDateTime(double dateTime) {
    return dayAndTime(dateTime, ' ');
}

QString formatXmlDateTime(double dateTime) {
    return dayAndTime(dateTime, 'T') + QLatin1String(":00");
}

ExportOutput& ExportOutput::operator<<(QStringView text) {
    pending_ += text;
    written();
    return *this;
}

ExportOutput& ExportOutput::operator<<(QLatin1String text) {
    pending_ += text;
    written();
    return *this;
}

ExportOutput& ExportOutput::operator<<(QChar c) {
    pending_ += c;
    written();
    return *this;
}

void ExportOutput::written() {
    if (pending_.size() >= kOutputPiece)
        flush();
}

// The gathered text keeps its capacity for the next piece.
void ExportOutput::flush() {
    const QByteArray bytes = pending_.toUtf8();
    file_.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    pending_.truncate(0);
}

} // namespace kelmo
