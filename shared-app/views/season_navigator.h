#pragma once
// How the programs draw their date navigators: each month pane on the colour
// of its season with its number large in a darker tone, the selected days on
// blue, and weekend numbers and captions red.
#include "platform/scheduler/views/date_navigator.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace kelmo {

// A Windows colour value: red in the low byte, then green, then blue.
QColor fromTColor(unsigned value);
QColor seasonColor(int month);
// The season colour 85 % as bright: what the month's number is drawn in.
QColor seasonNumberColor(int month);
// The weekend style's font: Tahoma, 11 pixels, where it is installed, else
// the desktop's own sans-serif.
QFont weekendFont();
extern const QColor kWeekendColor;
extern const QColor kSelectedDayColor;

void drawSeasonContent(QPainter& canvas, TDateNavigatorDrawInfo& info, bool& done);
void drawDayCaption(const TSchedulerDateNavigator& navigator, TDateNavigatorDrawInfo& info);
void drawDayNumber(TDateNavigatorDrawInfo& info);

} // namespace kelmo
