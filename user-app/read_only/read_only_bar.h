#pragma once
// The bar at the top of a calendar's page that says why the calendar is
// read-only, for as long as it is.
class QWidget;

namespace kelmo {

class InfoBar;
class ReadOnlyReason;

// The page lays its widgets out in a column; the bar goes first and follows
// the reason from now on.
InfoBar* addReadOnlyBar(QWidget* page, const ReadOnlyReason& reason);

} // namespace kelmo
