/*
 * Styles the date navigator in three steps: the month pane, the weekday captions and the day
 * numbers. The pane is painted here directly, while the other two paint nothing and only change
 * the font, brush and text colour in the draw info they are handed. Both share one weekend test
 * and one weekend font, so captions and numbers match.
 */
#include "shared-app/views/season_navigator.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QFontDatabase>
#include <QPainter>
#include <cmath>

namespace kelmo {
namespace {

// The bytes run blue, green, red: 0xD0D0FF is red 255, green 208, blue 208, a pale red, and
// 0xFFE7E7 a pale blue.
constexpr unsigned kSpring = 0xD0FFD0;
constexpr unsigned kSummer = 0xD0D0FF;
constexpr unsigned kAutumn = 0xD0FFFF;
constexpr unsigned kWinter = 0xFFE7E7;

// Rounds to the nearest step: 255 becomes 217 and 208 becomes 177.
int darker(int channel) {
    return int(std::lround(channel * 85 / 100.0));
}

bool isWeekend(int weekday) {
    return weekday == 0 || weekday == 6;
}

} // namespace

const QColor kWeekendColor = Qt::red;
const QColor kSelectedDayColor = fromTColor(0xE35400);

QColor fromTColor(unsigned value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor seasonColor(int month) {
    if (month >= 3 && month <= 5)
        return fromTColor(kSpring);
    if (month >= 6 && month <= 8)
        return fromTColor(kSummer);
    if (month >= 9 && month <= 11)
        return fromTColor(kAutumn);
    // December, January and February, and also a month outside 1 to 12.
    return fromTColor(kWinter);
}

QColor seasonNumberColor(int month) {
    const QColor season = seasonColor(month);
    return QColor(darker(season.red()), darker(season.green()), darker(season.blue()));
}

QFont weekendFont() {
    // Looked up once, on the first call, which must come after the application object exists
    // because the font database needs it.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Tahoma"))
                                      ? QStringLiteral("Tahoma")
                                      : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont font(family);
    font.setPixelSize(11);
    return font;
}

void drawSeasonContent(QPainter& canvas, TDateNavigatorDrawInfo& info, bool& done) {
    canvas.fillRect(info.rect, seasonColor(info.month));
    QFont number = info.font;
    // A pixel size must be above 0, so a pane without height still gets 1.
    number.setPixelSize(std::max(1, int(info.rect.height())));
    canvas.setFont(number);
    canvas.setPen(seasonNumberColor(info.month));
    canvas.drawText(info.rect, Qt::AlignCenter, QString::number(info.month));
    canvas.setFont(info.font);
    info.transparent = true;
    done = true;
}

// Saturday and Sunday, wherever the navigator's week puts them.
void drawDayCaption(const TSchedulerDateNavigator& navigator, TDateNavigatorDrawInfo& info) {
    // Weekdays count from Sunday as 0. In a week starting on Monday (1), column 5 gives 6,
    // Saturday, and column 6 gives 7 % 7 = 0, Sunday.
    if (!isWeekend((navigator.firstDayOfWeek() + info.column) % 7))
        return;
    info.font = weekendFont();
    info.textColor = kWeekendColor;
}

void drawDayNumber(TDateNavigatorDrawInfo& info) {
    // Selection is tested first and ends the step, so a selected Sunday is white on blue and not
    // red.
    if (info.selected) {
        info.brush = kSelectedDayColor;
        info.textColor = Qt::white;
        return;
    }
    if (isWeekend(dayOfWeek(info.date))) {
        // Red, and still bold on a day that holds events.
        const bool bold = info.font.bold();
        // This replaces the whole font, so the bold flag has to be read before it and put back
        // after.
        info.font = weekendFont();
        info.font.setBold(bold);
        info.textColor = kWeekendColor;
    }
}

} // namespace kelmo
