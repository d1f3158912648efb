#include "platform/export/export_text.h"

#include "platform/files/whole_file.h"
#include "platform/scheduler/control/scheduler_dates.h"

#include <QDateTime>
#include <cmath>

namespace kelmo {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool allowedControl(char16_t c) {
    return c == '\t' || c == '\n';
}

QDateTime exportDateTime(double dateTime) {
    const double minutes = std::round(dateTime * 1440.0);
    const int day = static_cast<int>(std::floor(minutes / 1440.0));
    const int minuteOfDay = static_cast<int>(minutes - day * 1440.0);
    return QDateTime(toQDate(day), QTime(minuteOfDay / 60, minuteOfDay % 60));
}

} // namespace

QString cleanExportText(const QString& text) {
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
    return exportDateTime(dateTime).toString("yyyy-MM-dd HH:mm");
}

QString formatXmlDateTime(double dateTime) {
    return exportDateTime(dateTime).toString("yyyy-MM-ddTHH:mm:ss");
}

void writeUtf8(WholeFileWriter& file, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace kelmo
