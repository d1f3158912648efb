/*
 * Computes window rectangles from the screen's rectangle in whole pixels, keeping no state: a
 * first size is cut and centred, stored bounds are cut and shifted, and a tile text is parsed into
 * a cell.
 */
#include "platform/widgets/window_bounds.h"

#include <QRegularExpression>
#include <algorithm>

namespace kelmo {

QRect firstBounds(const QSize& preferred, const QRect& screen) {
    QRect bounds(QPoint(), preferred.boundedTo(screen.size()));
    bounds.moveCenter(screen.center());
    return bounds;
}

QRect boundsOnScreen(const QRect& bounds, const QRect& screen) {
    QRect placed(bounds.topLeft(), bounds.size().boundedTo(screen.size()));
    // QRect::right() is left + width - 1, hence the added 1. On a screen starting at 0 and 1920
    // wide, a window 800 wide gets a left edge from 0 to 1120. The width was cut to the screen
    // first, so the upper limit is not below the lower one, as std::clamp requires.
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() + 1 - placed.width()));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() + 1 - placed.height()));
    return placed;
}

// The edges of the cells are rounded alike for neighbours, so tiles meet
// without a gap or an overlap.
std::optional<QRect> tileBounds(const QString& tile, const QRect& screen) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,2})x(\\d{1,2})\\+(\\d{1,2})\\+(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(tile.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int columns = match.captured(1).toInt();
    const int rows = match.captured(2).toInt();
    const int column = match.captured(3).toInt();
    const int row = match.captured(4).toInt();
    // The pattern admits 0 as a count, which would divide by zero in edge().
    if (columns < 1 || rows < 1 || column >= columns || row >= rows)
        return std::nullopt;
    const auto edge = [](int start, int length, int parts, int index) {
        // Multiplying before dividing spreads the remainder: 1000 pixels in 3 columns give the
        // edges 0, 333, 666 and 1000, so the widths are 333, 333 and 334.
        return start + length * index / parts;
    };
    const int left = edge(screen.left(), screen.width(), columns, column);
    const int right = edge(screen.left(), screen.width(), columns, column + 1);
    const int top = edge(screen.top(), screen.height(), rows, row);
    const int bottom = edge(screen.top(), screen.height(), rows, row + 1);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace kelmo
