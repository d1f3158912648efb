#pragma once
// The document commands' places on the ribbon: the group "File" first on
// "Home" with "New", "Open...", "Save", "Save As..." and the drop-down
// "Drive USB" ("Import...", "Save As..."), and the application menu with
// "Open..." and "Save" beside the pane "Recent Calendars", which shows the
// recent calendars of the commands. Each program connects the buttons to its
// handlers.
#include <QString>

namespace kelmo {

class ApplicationMenu;
class DocumentCommands;
class Ribbon;
class RibbonButton;
class RibbonTab;

struct DocumentButtons {
    RibbonButton* newCalendar;
    RibbonButton* open;
    RibbonButton* save;
    RibbonButton* saveAs;
    RibbonButton* importCalendar;
    RibbonButton* saveCopy;
    ApplicationMenu* menu;
};

// The component name of "Save As..." differs between the programs.
DocumentButtons buildDocumentRibbon(Ribbon& ribbon, RibbonTab& home, DocumentCommands& commands,
                                    const QString& saveAsName);

} // namespace kelmo
