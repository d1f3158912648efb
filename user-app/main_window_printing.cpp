// The group "Print Options" of the main window: its buttons and their thin
// handlers over the print commands.
#include "user-app/main_window.h"
#include "user-app/printing/print_commands.h"

#include <QStyle>

namespace kelmo {

namespace {

// Tells the print commands which page is in front. The answer is read from the page control at
// each call, so it follows a page change without being notified.
class PrintHostAdapter : public PrintHost {
public:
    explicit PrintHostAdapter(const TForm1& window) : window_(window) {}
    bool personalPageShown() const override {
        // Any page other than TabSheet1 answers false, so the group page needs no test of its own.
        return window_.PageControl1->activePage() == window_.TabSheet1;
    }

private:
    // Held by reference: the window must outlive this adapter.
    const TForm1& window_;
};

} // namespace

// The buttons are connected before printing_ exists. That holds because the handlers dereference
// it only on a click, and this method has set it by the time it returns.
void TForm1::buildPrinting() {
    RibbonGroup* group = HomeTab->addGroup("Print Options");
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    connect(group->addLargeButton("BarLargeButton8", "Print Designer",
                                  icon(QStyle::SP_FileDialogContentsView)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton8Click);
    connect(group->addLargeButton("BarLargeButton6", "Print...", icon(QStyle::SP_DialogSaveButton)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton6Click);
    connect(group->addLargeButton("BarLargeButton7", "Print Preview",
                                  icon(QStyle::SP_FileDialogInfoView)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton7Click);
    connect(group->addSmallButton("BarButton1", "Page Setup..."), &QAbstractButton::clicked, this,
            &TForm1::BarButton1Click);

    // The host comes first, because PrintCommands is constructed with a reference to it.
    printHost_ = std::make_unique<PrintHostAdapter>(*this);
    printing_ = std::make_unique<PrintCommands>(*printHost_, this, settings_.reportLinks(*this));
    // The store belongs to printing_, so it can be registered only after the commands object is
    // created.
    restoreWhenLoaded(printing_->PrintPropertiesStore);
    connect(printing_->ComponentPrinter1.get(), &ComponentPrinter::endGenerateReport, this,
            &TForm1::ComponentPrinter1EndGenerateReport);
}

void TForm1::BarLargeButton8Click() {
    printing_->designReport();
}

void TForm1::BarLargeButton6Click() {
    printing_->print();
}

void TForm1::BarLargeButton7Click() {
    printing_->preview();
}

void TForm1::BarButton1Click() {
    printing_->pageSetup();
}

// Runs at the end of every generated report, whichever command caused it, so the handlers above
// need not store the properties themselves.
void TForm1::ComponentPrinter1EndGenerateReport() {
    printing_->storePrintProperties();
}

} // namespace kelmo
