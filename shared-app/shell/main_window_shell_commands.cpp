// The commands both programs share that open a secondary window and apply its
// result, as thin handlers of the commands object.
#include "platform/app/guarded_slot.h"
#include "shared-app/commands/main_window_commands.h"
#include "shared-app/shell/main_window_shell.h"

#include <QStyle>

namespace kelmo {
namespace {

// A ribbon tab before Help, which stays the last one.
RibbonTab* tabBeforeHelp(Ribbon& ribbon, const QString& caption) {
    auto* tab = new RibbonTab(&ribbon);
    ribbon.insertTab(ribbon.count() - 1, tab, caption);
    return tab;
}

} // namespace

void MainWindowShell::buildCommandButtons() {
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    // The view tabs made the tab "Resources" and the group "View" of Options.
    ResourcesTab = ribbon().tab("Resources");
    connect(OptionsTab->addGroup("Labels")->addLargeButton("LabelsButton", "Labels",
                                                           icon(QStyle::SP_FileDialogListView)),
            &QAbstractButton::clicked, this, guardedSlot(this, &MainWindowShell::BarButton89Click));
    connect(OptionsTab->group("View")->addLargeButton("WorkRangeButton", "Work Range",
                                                         icon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this, guardedSlot(this, &MainWindowShell::BarButton90Click));
    RibbonTab* traffic = tabBeforeHelp(ribbon(), "Traffic Management");
    connect(traffic->addGroup("Local Area Network")
                ->addLargeButton("BarLargeButton31", "Network Interfaces",
                                 icon(QStyle::SP_DriveNetIcon)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton31Click));
}

void MainWindowShell::BarButton89Click() {
    MainWindowCommands(commandsHost()).labels();
}

void MainWindowShell::BarButton90Click() {
    MainWindowCommands(commandsHost()).workRange();
}

void MainWindowShell::BarLargeButton31Click() {
    MainWindowCommands(commandsHost())
        .networkInterfaces("Please reload the " + settings_.title + "!!");
}

} // namespace kelmo
