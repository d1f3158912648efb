#include "platform/export/export_text.h"

#include "platform/files/whole_file.h"
#include "platform/scheduler/control/scheduler_dates.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace kelmo {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool allowedControl(char16_t c) {
    return c == '\t' || c == '\n';
}

// The day and the minute of the day; no time zone is involved.
struct DayAndMinute {
    QString day;
    int minute;
};

DayAndMinute dayAndMinute(double dateTime) {
    const double minutes = std::round(dateTime * 1440.0);
    const int day = static_cast<int>(std::floor(minutes / 1440.0));
    return {toQDate(day).toString(Qt::ISODate), static_cast<int>(minutes - day * 1440.0)};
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
    const DayAndMinute moment = dayAndMinute(dateTime);
    return moment.day + QString::asprintf(" %02d:%02d", moment.minute / 60, moment.minute % 60);
}

QString formatXmlDateTime(double dateTime) {
    const DayAndMinute moment = dayAndMinute(dateTime);
    return moment.day + QString::asprintf("T%02d:%02d:00", moment.minute / 60, moment.minute % 60);
}

void writeUtf8(WholeFileWriter& file, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace kelmo
