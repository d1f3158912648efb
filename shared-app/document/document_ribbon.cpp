/*
 * Creates the "File" group and fills the application menu, then returns the buttons unconnected
 * for the caller to wire up. The recent pane is the one part tied to DocumentCommands here: it is
 * filled once directly and afterwards follows recentCalendarsChanged.
 */
#include "shared-app/document/document_ribbon.h"

#include "platform/widgets/application_menu.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/document/document_commands.h"

#include <QApplication>
#include <QStyle>

namespace kelmo {
namespace {

constexpr double kRecentPaneWidthRatio = 1.6;

QIcon standardIcon(QStyle::StandardPixmap pixmap) {
    return QApplication::style()->standardIcon(pixmap);
}

} // namespace

DocumentButtons buildDocumentRibbon(Ribbon& ribbon, RibbonTab& home, DocumentCommands& commands,
                                    const QString& saveAsName) {
    RibbonGroup* file = home.addFirstGroup("File");
    // The braces set every pointer to null until it is assigned below.
    DocumentButtons buttons{};
    buttons.newCalendar =
        file->addLargeButton("BarLargeButton4", "New", standardIcon(QStyle::SP_FileIcon));
    buttons.open = file->addLargeButton("BarLargeButton5", "Open...",
                                        standardIcon(QStyle::SP_DialogOpenButton));
    buttons.save = file->addLargeButton("BarLargeButton1", "Save",
                                        standardIcon(QStyle::SP_DialogSaveButton));
    buttons.saveAs = file->addLargeButton(saveAsName, "Save As...",
                                          standardIcon(QStyle::SP_DialogSaveButton));
    RibbonSubmenu* usb = file->addSubmenu("BarSubItemDriveUSB", "Drive USB",
                                          RibbonButton::Size::Large,
                                          standardIcon(QStyle::SP_DriveHDIcon));
    buttons.importCalendar = usb->addButton("BarButton105", "Import...");
    buttons.saveCopy = usb->addButton("BarButton106", "Save As...");

    buttons.menu = ribbon.applicationMenu();
    // The menu is given the ribbon's own buttons, so no second pair is created for it.
    buttons.menu->addCommand(buttons.open);
    buttons.menu->addCommand(buttons.save);
    buttons.menu->setExtraPaneHeader("Recent Calendars");
    buttons.menu->setExtraPaneWidthRatio(kRecentPaneWidthRatio);
    // With the menu as receiver, Qt drops the connection when either the menu or the commands
    // object is destroyed.
    QObject::connect(&commands, &DocumentCommands::recentCalendarsChanged, buttons.menu,
                     &ApplicationMenu::setExtraPaneItems);
    // The signal tells only of later changes; without this first fill, a list set before the
    // connection would not show until the next change.
    buttons.menu->setExtraPaneItems(commands.recentCalendars());
    return buttons;
}

} // namespace kelmo
