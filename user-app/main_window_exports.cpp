// The "Editing" group's exports of the personal calendar and its exchange
// with Outlook: the menus and the thin handlers. The commands live in
// user-app/export/ and user-app/outlook/.
#include "platform/outlook/appointment_folder.h"
#include "platform/widgets/ribbon.h"
#include "user-app/export/export_commands.h"
#include "user-app/main_window.h"
#include "user-app/outlook/outlook_commands.h"
#include "user-app/outlook/personal_outlook_host.h"

#include <QMenu>
#include <QStyle>

namespace kelmo {
namespace {

// One entry of the "Export To..." menu. The format is both the submenu's title and the key that
// groups neighbouring entries; the name identifies the action and the caption is what the user
// sees.
struct ExportItem {
    const char* format;
    const char* name;
    const char* caption;
    void (TForm1::*handler)();
};

} // namespace

// Scheduler and HomeTab must exist before this runs, since both are dereferenced here.
void TForm1::buildExportCommands() {
    exports_ = std::make_unique<ExportCommands>(*Scheduler);
    useOutlookHost(std::make_unique<PersonalOutlookHost>(*this));

    RibbonGroup* editing = HomeTab->addGroup("Editing");
    QMenu* exportTo = editing
                          ->addSmallButton("BarSubItemExportTo", "Export To...",
                                           style()->standardIcon(QStyle::SP_DialogSaveButton))
                          ->dropDown();
    // Entries of one format have to stay next to each other, because the loop below compares an
    // entry only with the submenu opened last.
    const ExportItem items[] = {
        {"Excel", "BarButton9", "All Dates", &TForm1::BarButton9Click},
        {"Excel", "BarButton94", "Only Selected Dates", &TForm1::BarButton94Click},
        {"Text", "BarButton10", "All Dates", &TForm1::BarButton10Click},
        {"Text", "BarButton95", "Only Selected Dates", &TForm1::BarButton95Click},
        {"Html", "BarButton11", "All Dates", &TForm1::BarButton11Click},
        {"Html", "BarButton96", "Only Selected Dates", &TForm1::BarButton96Click},
        {"Xml", "BarButton13", "All Dates", &TForm1::BarButton13Click},
        {"Xml", "BarButton97", "Only Selected Dates", &TForm1::BarButton97Click}};
    QMenu* format = nullptr;
    for (const ExportItem& item : items) {
        // Opens a submenu when the format changes. The first "Excel" entry finds no submenu and
        // creates one, the second finds the same title and joins it, and "Text" then starts the
        // next; the eight entries make four submenus. An "Excel" entry added at the end would get
        // a second "Excel" submenu.
        if (!format || format->title() != item.format)
            format = exportTo->addMenu(item.format);
        // The triggered signal carries a checked flag, which Qt drops because the handlers take no
        // argument.
        connect(addMenuItem(format, item.name, item.caption), &QAction::triggered, this,
                item.handler);
    }
    connect(addMenuItem(exportTo, "BarButton8", "Outlook"), &QAction::triggered, this,
            &TForm1::BarButton8Click);

    // The import item is the one that a read-only personal calendar disables.
    QMenu* importFrom = editing
                            ->addSmallButton("BarSubItemImportFrom", "Import From...",
                                             style()->standardIcon(QStyle::SP_DialogOpenButton))
                            ->dropDown();
    // The action's name and its handler carry different numbers: BarButton37 is the name to look
    // the item up by, BarButton6Click is what it runs.
    connect(addMenuItem(importFrom, "BarButton37", "Outlook"), &QAction::triggered, this,
            &TForm1::BarButton6Click);
    connect(editing->addLargeButton("BarLargeButton13", "Synchronize with Outlook",
                                    style()->standardIcon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton13Click);
}

// Installs a host together with new commands built on it, and can be called again to exchange
// both. The host must not be null. The new commands replace the old ones while the old host still
// exists, and only then is that host released; storing the host first would leave the old commands
// with a dangling reference. Moving the pointer does not move the host itself, so the reference
// held by the new commands stays valid.
void TForm1::useOutlookHost(std::unique_ptr<OutlookHost> host) {
    outlook_ = std::make_unique<OutlookCommands>(*host, systemOutlook());
    outlookHost_ = std::move(host);
}

void TForm1::BarButton9Click() {
    exports_->run(ExportFormat::Excel, ExportDates::All);
}

void TForm1::BarButton10Click() {
    exports_->run(ExportFormat::Text, ExportDates::All);
}

void TForm1::BarButton11Click() {
    exports_->run(ExportFormat::Html, ExportDates::All);
}

void TForm1::BarButton13Click() {
    exports_->run(ExportFormat::Xml, ExportDates::All);
}

// The handlers from here to BarButton97Click differ from the four above only in passing
// ExportDates::Selected.
void TForm1::BarButton94Click() {
    exports_->run(ExportFormat::Excel, ExportDates::Selected);
}

void TForm1::BarButton95Click() {
    exports_->run(ExportFormat::Text, ExportDates::Selected);
}

void TForm1::BarButton96Click() {
    exports_->run(ExportFormat::Html, ExportDates::Selected);
}

void TForm1::BarButton97Click() {
    exports_->run(ExportFormat::Xml, ExportDates::Selected);
}

// Calls the export itself, whereas the menu item goes through ExportCommand in BarButton8Click.
void TForm1::ExportToOutlook() {
    outlook_->ExportToOutlook();
}

void TForm1::ImportFromOutlook() {
    outlook_->ImportFromOutlook();
}

void TForm1::BarButton8Click() {
    outlook_->ExportCommand();
}

// Runs from the "Outlook" item under "Import From...", and uses ImportCommand rather than the
// direct ImportFromOutlook.
void TForm1::BarButton6Click() {
    outlook_->ImportCommand();
}

void TForm1::BarLargeButton13Click() {
    outlook_->SynchronizeCommand();
}

} // namespace kelmo
