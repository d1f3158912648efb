#pragma once
// Where a main window opens on the screen it finds. The rectangles are the
// window's outer bounds, its frame included, and the screen's is the area
// that windows may take (without panels).
#include <QRect>
#include <QString>
#include <optional>

namespace kelmo {

// A window without stored bounds: the preferred size where the screen has
// room for it, centred.
QRect firstBounds(const QSize& preferred, const QRect& screen);

// Stored bounds made to lie wholly on the screen: moved onto it, and made
// smaller where they are larger.
QRect boundsOnScreen(const QRect& bounds, const QRect& screen);

// A tile written "COLUMNSxROWS+COLUMN+ROW": that cell of the screen cut into
// equal columns and rows, counted from 0 at the top left. None when the text
// is no such tile.
std::optional<QRect> tileBounds(const QString& tile, const QRect& screen);

} // namespace kelmo
