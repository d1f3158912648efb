#pragma once
// Which page of the guide tells about which window.
#include <QString>

namespace kelmo {

// The page about a secondary window, by the window's object name ("Form5":
// "labels.html"); empty for a window the guide has no page of its own for.
QString helpPageOfWindow(const QString& windowName);

} // namespace kelmo
