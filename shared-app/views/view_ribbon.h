#pragma once
// The ribbon's view commands: the tabs "Vertical Timeline", "Horizontal
// Timeline" and "Resources", and the group "View" of the Options tab, with
// their buttons in their designed states.
#include <array>
#include <vector>

class QStyle;

namespace kelmo {

class Ribbon;
class RibbonButton;
class RibbonEditItem;
class RibbonTab;

// The view family's buttons as it built them.
struct ViewButtons {
    std::array<RibbonButton*, 15> views{};        // in the order of kViewCommands
    RibbonEditItem* verticalInterval = nullptr;   // "Time interval", BarEditItem1
    RibbonEditItem* horizontalInterval = nullptr; // "Time interval", BarEditItem2
    RibbonButton* alwaysShowEventTime = nullptr;  // BarButton102
    RibbonButton* groupByNone = nullptr;          // BarButton76
    RibbonButton* groupByResource = nullptr;      // BarButton77
    RibbonButton* groupByDate = nullptr;          // BarButton78
    RibbonButton* twelveHours = nullptr;          // BarButton73
    RibbonButton* twentyFourHours = nullptr;      // BarButton74
    RibbonButton* navigatorAtRight = nullptr;     // BarButton12
    RibbonButton* navigatorAtLeft = nullptr;      // BarButton28
    RibbonButton* dateNavigator = nullptr;        // BarButton36

    // The button of a command of kViewCommands, by its component name.
    RibbonButton* view(const char* name) const;
    // The buttons whose down state the property store keeps.
    std::vector<RibbonButton*> kept() const;
};

// The tabs go after the ribbon's current last tab.
void buildViewTabs(Ribbon& ribbon, const QStyle& style, ViewButtons& buttons);
// The group "View" of the Options tab.
void buildViewOptions(Ribbon& ribbon, RibbonTab& options, ViewButtons& buttons);

// The radio sets of the view buttons.
enum ViewButtonSet { kViewSet = 1, kNavigatorPlaceSet = 2, kGroupingSet = 3, kTimeFormatSet = 4 };

} // namespace kelmo
