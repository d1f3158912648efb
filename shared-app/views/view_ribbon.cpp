/*
 * Builds the view part of the ribbon in its starting state and hands the created items back
 * through a ViewButtons. The view buttons come from the kViewCommands table, filtered by tab and
 * stored at their table index, so a name can be looked up later by walking the same table.
 * buildViewTabs makes the three view tabs and buildViewOptions fills a group on a tab it is given.
 * Both write into one ViewButtons, so kept() has its full list once both have run.
 */
#include "shared-app/views/view_ribbon.h"

#include "platform/widgets/ribbon.h"
#include "shared-app/views/view_command_table.h"
#include "shared-app/views/view_commands.h"

#include <QMap>
#include <QStyle>
#include <cstring>
#include <tuple>

namespace kelmo {
namespace {

// Walks the whole table and skips the commands of other tabs, so that index stays the position in
// kViewCommands and not a count within the tab. A call fills the slots of its own tab and leaves
// the others as they were.
void addViewCommands(Ribbon& ribbon, RibbonGroup& group, Timeline tab, const QIcon& icon,
                     ViewButtons& buttons) {
    QMap<QString, RibbonSubmenu*> submenus;
    for (std::size_t index = 0; index < kViewCommands.size(); ++index) {
        const ViewCommand& command = kViewCommands[index];
        if (command.tab != tab)
            continue;
        RibbonButton* button = nullptr;
        if (command.submenu) {
            // The reference is to the map's own slot, which starts out null. The first command of
            // a submenu creates it there, and later commands with the same caption find it and add
            // their button to it.
            RibbonSubmenu*& submenu = submenus[command.submenu];
            if (!submenu)
                submenu = group.addSubmenu(QString(command.submenu).remove(' '), command.submenu,
                                           RibbonButton::Size::Large, icon);
            button = submenu->addButton(command.button, command.caption);
        } else {
            button = group.addLargeButton(command.button, command.caption, icon);
        }
        // Both timeline tabs pass the same set number, so their view buttons form one radio set
        // across the tabs.
        ribbon.setGroupIndex(button, kViewSet);
        buttons.views[index] = button;
    }
}

// The position indexes kTimeIntervals directly and must lie within it. With its six entries the
// bar runs from 0 to 5, and the hint starts out matching the chosen entry.
RibbonEditItem* addTimeInterval(RibbonGroup& group, const char* name, int position) {
    RibbonEditItem* bar = group.addEditItem(name, "Time interval", RibbonEditItem::Kind::TrackBar);
    bar->setRange(0, int(ViewCommands::kTimeIntervals.size()) - 1);
    bar->setValue(position);
    bar->setHint(ViewCommands::kTimeIntervals[position].hint);
    return bar;
}

RibbonButton* addCheckButton(RibbonGroup& group, const char* name, const char* caption, bool down) {
    RibbonButton* button = group.addSmallButton(name, caption);
    button->setToggle(true);
    button->setChecked(down);
    return button;
}

// The choices of one radio set in a drop-down, each into its place in the buttons.
void addChoices(
    Ribbon& ribbon, RibbonGroup& group, const char* submenuName, const char* caption, int set,
    std::initializer_list<std::tuple<RibbonButton**, const char*, const char*>> choices) {
    RibbonSubmenu* submenu = group.addSubmenu(submenuName, caption, RibbonButton::Size::Small);
    for (const auto& [button, name, choice] : choices) {
        *button = submenu->addButton(name, choice);
        ribbon.setGroupIndex(*button, set);
    }
}

} // namespace

// Compares the text exactly, including case. An unknown name gives null, and so does a known one
// whose tab is not built yet, as the views start out null.
RibbonButton* ViewButtons::view(const char* name) const {
    for (std::size_t index = 0; index < kViewCommands.size(); ++index) {
        if (std::strcmp(kViewCommands[index].button, name) == 0)
            return views[index];
    }
    return nullptr;
}

// The two interval bars are left out, being edit items without a down state. Pointers not built
// yet would be in the list as null.
std::vector<RibbonButton*> ViewButtons::kept() const {
    std::vector<RibbonButton*> buttons{navigatorAtRight, navigatorAtLeft, dateNavigator,
                                       twelveHours,      twentyFourHours, groupByNone,
                                       groupByResource,  groupByDate,     alwaysShowEventTime};
    buttons.insert(buttons.end(), views.begin(), views.end());
    return buttons;
}

void buildViewTabs(Ribbon& ribbon, const QStyle& style, ViewButtons& buttons) {
    const QIcon viewIcon = style.standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon timeIcon = style.standardIcon(QStyle::SP_FileDialogListView);

    RibbonTab* vertical = ribbon.addTab("Vertical Timeline");
    addViewCommands(ribbon, *vertical->addGroup("Current View"), Timeline::Vertical, viewIcon,
                    buttons);
    RibbonGroup* verticalScale = vertical->addGroup("Time Scale");
    buttons.verticalInterval = addTimeInterval(*verticalScale, "BarEditItem1", 4);
    buttons.alwaysShowEventTime =
        addCheckButton(*verticalScale, "BarButton102", "Always Show Event Time", true);
    // The result is used without a null check, which relies on addViewCommands having filled the
    // vertical slots just above.
    buttons.view("BarLargeButton18")->setChecked(true);

    RibbonTab* horizontal = ribbon.addTab("Horizontal Timeline");
    addViewCommands(ribbon, *horizontal->addGroup("Current View"), Timeline::Horizontal, timeIcon,
                    buttons);
    buttons.horizontalInterval =
        addTimeInterval(*horizontal->addGroup("Time Scale"), "BarEditItem2", 1);

    RibbonTab* resources = ribbon.addTab("Resources");
    RibbonGroup* grouping = resources->addGroup("Grouping");
    addChoices(ribbon, *grouping, "GroupByMenu", "Group By...", kGroupingSet,
               {{&buttons.groupByNone, "BarButton76", "None"},
                {&buttons.groupByResource, "BarButton77", "Resource"},
                {&buttons.groupByDate, "BarButton78", "Date"}});
    buttons.groupByResource->setChecked(true);
}

void buildViewOptions(Ribbon& ribbon, RibbonTab& options, ViewButtons& buttons) {
    RibbonGroup* view = options.addGroup("View");
    addChoices(ribbon, *view, "DisplayTimeMenu", "Display time in", kTimeFormatSet,
               {{&buttons.twelveHours, "BarButton73", "12hr format"},
                {&buttons.twentyFourHours, "BarButton74", "24hr format"}});
    buttons.twelveHours->setChecked(true);
    addChoices(ribbon, *view, "NavigatorPlaceMenu", "View Date Navigator position",
               kNavigatorPlaceSet,
               {{&buttons.navigatorAtRight, "BarButton12", "at Right"},
                {&buttons.navigatorAtLeft, "BarButton28", "at Left"}});
    buttons.navigatorAtRight->setChecked(true);
    // A toggle of its own, outside the radio sets, so it can be switched off without another
    // button going down.
    buttons.dateNavigator = addCheckButton(*view, "BarButton36", "Date Navigator", true);
}

} // namespace kelmo
