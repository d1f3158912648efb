#pragma once
// The ribbon's view commands: the tabs "Vertical Timeline", "Horizontal
// Timeline" and "Resources", and the group "View" of the Options tab, with
// their buttons in their designed states.
class QStyle;

namespace kelmo {

class Ribbon;
class RibbonTab;

// The tabs go after the ribbon's current last tab.
void buildViewTabs(Ribbon& ribbon, const QStyle& style);
// The group "View" of the Options tab.
void buildViewOptions(Ribbon& ribbon, RibbonTab& options);

// The radio sets of the view buttons.
enum ViewButtonSet { kViewSet = 1, kNavigatorPlaceSet = 2, kGroupingSet = 3, kTimeFormatSet = 4 };

} // namespace kelmo
