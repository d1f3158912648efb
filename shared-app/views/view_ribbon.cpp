#include "shared-app/views/view_ribbon.h"

#include "platform/widgets/ribbon.h"
#include "shared-app/views/view_command_table.h"
#include "shared-app/views/view_commands.h"

#include <QMap>
#include <QStyle>

namespace kelmo {
namespace {

void addViewCommands(Ribbon& ribbon, RibbonGroup& group, Timeline tab, const QIcon& icon) {
    QMap<QString, RibbonSubmenu*> submenus;
    for (const ViewCommand& command : kViewCommands) {
        if (command.tab != tab)
            continue;
        RibbonButton* button = nullptr;
        if (command.submenu) {
            RibbonSubmenu*& submenu = submenus[command.submenu];
            if (!submenu)
                submenu = group.addSubmenu(QString(command.submenu).remove(' '), command.submenu,
                                           RibbonButton::Size::Large, icon);
            button = submenu->addButton(command.button, command.caption);
        } else {
            button = group.addLargeButton(command.button, command.caption, icon);
        }
        ribbon.setGroupIndex(button, kViewSet);
    }
}

void addTimeInterval(RibbonGroup& group, const char* name, int position) {
    RibbonEditItem* bar = group.addEditItem(name, "Time interval", RibbonEditItem::Kind::TrackBar);
    bar->setRange(0, int(ViewCommands::kTimeIntervals.size()) - 1);
    bar->setValue(position);
    bar->setHint(ViewCommands::kTimeIntervals[position].hint);
}

RibbonButton* addCheckButton(RibbonGroup& group, const char* name, const char* caption,
                             bool down) {
    RibbonButton* button = group.addSmallButton(name, caption);
    button->setToggle(true);
    button->setChecked(down);
    return button;
}

void addChoices(Ribbon& ribbon, RibbonGroup& group, const char* submenuName, const char* caption,
                int set, std::initializer_list<std::pair<const char*, const char*>> choices,
                const char* down) {
    RibbonSubmenu* submenu = group.addSubmenu(submenuName, caption, RibbonButton::Size::Small);
    for (const auto& [name, choice] : choices)
        ribbon.setGroupIndex(submenu->addButton(name, choice), set);
    ribbon.button(down)->setChecked(true);
}

} // namespace

void buildViewTabs(Ribbon& ribbon, const QStyle& style) {
    const QIcon viewIcon = style.standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon timeIcon = style.standardIcon(QStyle::SP_FileDialogListView);

    RibbonTab* vertical = ribbon.addTab("Vertical Timeline");
    addViewCommands(ribbon, *vertical->addGroup("Current View"), Timeline::Vertical, viewIcon);
    RibbonGroup* verticalScale = vertical->addGroup("Time Scale");
    addTimeInterval(*verticalScale, "BarEditItem1", 4);
    addCheckButton(*verticalScale, "BarButton102", "Always Show Event Time", true);
    ribbon.button("BarLargeButton18")->setChecked(true);

    RibbonTab* horizontal = ribbon.addTab("Horizontal Timeline");
    addViewCommands(ribbon, *horizontal->addGroup("Current View"), Timeline::Horizontal, timeIcon);
    addTimeInterval(*horizontal->addGroup("Time Scale"), "BarEditItem2", 1);

    RibbonTab* resources = ribbon.addTab("Resources");
    RibbonGroup* grouping = resources->addGroup("Grouping");
    addChoices(ribbon, *grouping, "GroupByMenu", "Group By...", kGroupingSet,
               {{"BarButton76", "None"}, {"BarButton77", "Resource"}, {"BarButton78", "Date"}},
               "BarButton77");
}

void buildViewOptions(Ribbon& ribbon, RibbonTab& options) {
    RibbonGroup* view = options.addGroup("View");
    addChoices(ribbon, *view, "DisplayTimeMenu", "Display time in", kTimeFormatSet,
               {{"BarButton73", "12hr format"}, {"BarButton74", "24hr format"}}, "BarButton73");
    addChoices(ribbon, *view, "NavigatorPlaceMenu", "View Date Navigator position",
               kNavigatorPlaceSet, {{"BarButton12", "at Right"}, {"BarButton28", "at Left"}},
               "BarButton12");
    addCheckButton(*view, "BarButton36", "Date Navigator", true);
}

} // namespace kelmo
