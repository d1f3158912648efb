// The group "Print Options" of both programs' main windows: its buttons and
// their thin handlers over the print commands.
#include "platform/app/guarded_slot.h"
#include "shared-app/printing/print_commands.h"
#include "shared-app/shell/main_window_shell.h"

#include <QStyle>
#include <utility>

namespace kelmo {

namespace {

// Answers the print commands' question about the window through a const reference, so printing
// cannot change the window by this route.
class PrintHostAdapter : public PrintHost {
public:
    explicit PrintHostAdapter(const MainWindowShell& window) : window_(window) {}
    bool personalPageShown() const override {
        // Read afresh at every call, so the answer follows the page that is open at that moment.
        return window_.PageControl1->activePage() == window_.TabSheet1;
    }

private:
    const MainWindowShell& window_;
};

} // namespace

// HomeTab must exist. The buttons are connected before printing_ is made, which works because
// their handlers use it only when clicked; no click may be triggered before this method ends.
void MainWindowShell::buildPrinting(ReportLinks links) {
    RibbonGroup* group = HomeTab->addGroup("Print Options");
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    connect(group->addLargeButton("BarLargeButton8", "Print Designer",
                                  icon(QStyle::SP_FileDialogContentsView)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton8Click));
    connect(group->addLargeButton("BarLargeButton6", "Print...", icon(QStyle::SP_DialogSaveButton)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton6Click));
    connect(group->addLargeButton("BarLargeButton7", "Print Preview",
                                  icon(QStyle::SP_FileDialogInfoView)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton7Click));
    connect(group->addSmallButton("BarButton1", "Page Setup..."), &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarButton1Click));

    // The host comes first because the commands are built on a reference to it, and it has to last
    // as long as they do.
    printHost_ = std::make_unique<PrintHostAdapter>(*this);
    // The links were taken by value and are not used again here, so they are handed on without
    // another copy.
    printing_ = std::make_unique<PrintCommands>(*printHost_, this, std::move(links));
    // The store belongs to the print commands, so it can be registered only once they exist.
    restoreWhenLoaded(printing_->PrintPropertiesStore);
    connect(printing_->ComponentPrinter1.get(), &ComponentPrinter::endGenerateReport, this,
            &MainWindowShell::ComponentPrinter1EndGenerateReport);
}

void MainWindowShell::BarLargeButton8Click() {
    printing_->designReport();
}

void MainWindowShell::BarLargeButton6Click() {
    printing_->print();
}

void MainWindowShell::BarLargeButton7Click() {
    printing_->preview();
}

void MainWindowShell::BarButton1Click() {
    printing_->pageSetup();
}

void MainWindowShell::ComponentPrinter1EndGenerateReport() {
    // Runs each time the printer finishes generating a report, so the print properties are stored
    // then and do not wait for the program to close.
    printing_->storePrintProperties();
}

} // namespace kelmo
