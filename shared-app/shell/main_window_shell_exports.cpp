// The "Editing" group's exports of the main calendar and its exchange with
// Outlook: the menus and the thin handlers. The commands live in
// shared-app/export/ and shared-app/outlook/; each program gives the Outlook
// commands its host.
#include "platform/app/guarded_slot.h"
#include "platform/outlook/appointment_folder.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/export/export_commands.h"
#include "shared-app/outlook/outlook_commands.h"
#include "shared-app/outlook/outlook_host.h"
#include "shared-app/shell/main_window_shell.h"

#include <QMenu>
#include <QStyle>

namespace kelmo {
namespace {

// One entry of the "Export To..." menu. The format is both the title of its submenu and the key by
// which neighbouring entries are grouped; the handler takes no arguments, which is why each pair
// of format and dates has a method of its own.
struct ExportItem {
    const char* format;
    const char* name;
    const char* caption;
    void (MainWindowShell::*handler)();
};

} // namespace

void MainWindowShell::buildExportCommands() {
    // Bound to the main scheduler by reference, so Scheduler and HomeTab must exist before this
    // runs.
    exports_ = std::make_unique<ExportCommands>(*Scheduler);

    RibbonGroup* editing = HomeTab->addGroup("Editing");
    QMenu* exportTo = editing
                          ->addSmallButton("BarSubItemExportTo", "Export To...",
                                           style()->standardIcon(QStyle::SP_DialogSaveButton))
                          ->dropDown();
    // Entries of one format must stay next to each other, since the loop below compares an entry
    // only with the submenu opened last.
    const ExportItem items[] = {
        {"Excel", "BarButton9", "All Dates", &MainWindowShell::BarButton9Click},
        {"Excel", "BarButton94", "Only Selected Dates", &MainWindowShell::BarButton94Click},
        {"Text", "BarButton10", "All Dates", &MainWindowShell::BarButton10Click},
        {"Text", "BarButton95", "Only Selected Dates", &MainWindowShell::BarButton95Click},
        {"Html", "BarButton11", "All Dates", &MainWindowShell::BarButton11Click},
        {"Html", "BarButton96", "Only Selected Dates", &MainWindowShell::BarButton96Click},
        {"Xml", "BarButton13", "All Dates", &MainWindowShell::BarButton13Click},
        {"Xml", "BarButton97", "Only Selected Dates", &MainWindowShell::BarButton97Click}};
    QMenu* format = nullptr;
    for (const ExportItem& item : items) {
        // The first entry finds no submenu and opens "Excel"; the second has the same title and
        // joins it; the third opens "Text". The eight entries thus give four submenus of two. An
        // "Excel" entry added at the end would open a second "Excel" submenu.
        if (!format || format->title() != item.format)
            format = exportTo->addMenu(item.format);
        connect(addMenuItem(format, item.name, item.caption), &QAction::triggered, this,
                guardedSlot(this, item.handler));
    }
    connect(addMenuItem(exportTo, "BarButton8", "Outlook"), &QAction::triggered, this,
            guardedSlot(this, &MainWindowShell::BarButton8Click));

    // The import item is the one that a read-only personal calendar disables.
    QMenu* importFrom = editing
                            ->addSmallButton("BarSubItemImportFrom", "Import From...",
                                             style()->standardIcon(QStyle::SP_DialogOpenButton))
                            ->dropDown();
    // The item and its handler carry different numbers: BarButton37 runs BarButton6Click, so a
    // search for one does not find the other.
    connect(addMenuItem(importFrom, "BarButton37", "Outlook"), &QAction::triggered, this,
            guardedSlot(this, &MainWindowShell::BarButton6Click));
    // The button's object name comes from the program's settings, while its caption and handler
    // are the same for both programs.
    connect(editing->addLargeButton(settings_.ribbon.synchronizeName, "Synchronize with Outlook",
                                    style()->standardIcon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton13Click));
}

void MainWindowShell::useOutlookHost(std::unique_ptr<OutlookHost> host) {
    // The commands are made while host still owns the object; after the move below, host is null
    // and could not be dereferenced. Moving the pointer leaves the object where it is, so a
    // reference to it stays good. On a repeated call this order also ends the old commands before
    // their old host. The host must not be null, and this has to run before any Outlook handler,
    // since they use outlook_ unchecked.
    outlook_ = std::make_unique<OutlookCommands>(*host, systemOutlook());
    outlookHost_ = std::move(host);
}

void MainWindowShell::BarButton9Click() {
    // This handler and the seven after it differ only in the two arguments, which must agree with
    // the entry that names the handler in buildExportCommands().
    exports_->run(ExportFormat::Excel, ExportDates::All);
}

void MainWindowShell::BarButton10Click() {
    exports_->run(ExportFormat::Text, ExportDates::All);
}

void MainWindowShell::BarButton11Click() {
    exports_->run(ExportFormat::Html, ExportDates::All);
}

void MainWindowShell::BarButton13Click() {
    exports_->run(ExportFormat::Xml, ExportDates::All);
}

void MainWindowShell::BarButton94Click() {
    exports_->run(ExportFormat::Excel, ExportDates::Selected);
}

void MainWindowShell::BarButton95Click() {
    exports_->run(ExportFormat::Text, ExportDates::Selected);
}

void MainWindowShell::BarButton96Click() {
    exports_->run(ExportFormat::Html, ExportDates::Selected);
}

void MainWindowShell::BarButton97Click() {
    exports_->run(ExportFormat::Xml, ExportDates::Selected);
}

void MainWindowShell::ExportToOutlook() {
    // A separate entry from the menu's: the "Outlook" item runs ExportCommand() through
    // BarButton8Click(). ImportFromOutlook() and ImportCommand() are paired in the same way.
    outlook_->ExportToOutlook();
}

void MainWindowShell::ImportFromOutlook() {
    outlook_->ImportFromOutlook();
}

void MainWindowShell::BarButton8Click() {
    outlook_->ExportCommand();
}

void MainWindowShell::BarButton6Click() {
    outlook_->ImportCommand();
}

void MainWindowShell::BarLargeButton13Click() {
    outlook_->SynchronizeCommand();
}

} // namespace kelmo
