/*
 * Runs the dialogs around a report and puts its pages on a printer or into the preview. Each
 * public action fetches the current link first, so a missing one raises ReportError before a
 * dialog opens. Print and Preview set up a printer from the link's settings, have the link
 * generate a report for that paper, and share printReportPages. PageSetup and DesignReport replace
 * the link's settings only after the user accepts, and the next report is made from them.
 */
#include "platform/printing/component_printer.h"

#include "platform/app/ask_service.h"
#include "platform/printing/report_settings_dialog.h"
#include "platform/printing/scheduler_report_link.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>

namespace kelmo {
namespace {

// The whole sheet in points, margins included: upright A4 gives 595 by 842.
QSizeF paperOf(const QPrinter& printer) {
    return printer.pageLayout().fullRect(QPageLayout::Point).size();
}

} // namespace

void printReportPages(QPrinter& printer, const DailyReport& report, int from, int to) {
    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError("The printer could not be started. Choose another printer or print "
                         "to a file.");
    // The pages are drawn in points from the paper's corner.
    const double scale = printer.resolution() / 72.0;
    // At 600 dots to the inch, one point becomes 600 / 72 = 8.33 device units.
    painter.scale(scale, scale);
    for (int page = from; page <= to; ++page) {
        // Beginning the painter already opened the first page, so newPage comes only between
        // pages; calling it for the first would put out a blank sheet.
        if (page > from && !printer.newPage())
            throw PrintError("The printer stopped before the end of the report.");
        report.paintPage(painter, page);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw PrintError("The report could not be printed completely.");
}

ComponentPrinter::ComponentPrinter(const QString& name, QString previewCaption,
                                   QWidget* dialogParent)
    : dialogParent_(dialogParent), previewCaption_(std::move(previewCaption)) {
    setObjectName(name);
}

SchedulerReportLink& ComponentPrinter::currentLink() const {
    // The QPointer turns null when the link is destroyed, so this also catches a link that was set
    // but no longer exists.
    if (!currentLink_)
        throw ReportError("There is no report to print.");
    return *currentLink_;
}

void ComponentPrinter::setUpPrinter(QPrinter& printer) const {
    const SchedulerReportLink& link = currentLink();
    // Puts the origin at the paper's corner instead of the printable area's, which is where
    // printReportPages draws from.
    printer.setFullPage(true);
    printer.setPageSize(link.settings.pageSize());
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(link.settings.title.isEmpty() ? QStringLiteral("KelmoScheduler")
                                                     : link.settings.title);
}

bool ComponentPrinter::Print() {
    SchedulerReportLink& link = currentLink();
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, dialogParent_);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setMinMax(1, std::max(1, link.pageCount()));
    if (ask().runModal(dialog) != QDialog::Accepted)
        return false;
    // Generated only after the dialog, because the user may have picked another paper there.
    const std::unique_ptr<DailyReport> report = link.generate(paperOf(printer));
    int from = 0;
    int to = report->pageCount() - 1;
    // The dialog counts pages from 1 and the report from 0. Pages 3 to 9 of a five-page report
    // give from = 2 and to = 8, clamped to 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage() - 1, 0, to);
        to = std::clamp(printer.toPage() - 1, from, to);
    }
    printReportPages(printer, *report, from, to);
    emit endGenerateReport(&link);
    return true;
}

void ComponentPrinter::Preview() {
    SchedulerReportLink& link = currentLink();
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    std::unique_ptr<DailyReport> report = link.generate(paperOf(printer));
    emit endGenerateReport(&link);

    QPrintPreviewDialog dialog(&printer, dialogParent_);
    dialog.setWindowTitle(previewCaption_);
    // A default QRect is not valid, so until bounds are known the window takes its default place.
    if (previewBounds_.isValid())
        dialog.setGeometry(previewBounds_);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // Failures are shown here because an exception must not travel out through Qt's signal
        // delivery. The report is replaced only once generate has succeeded, so a failed one
        // leaves the previous report in place.
        try {
            // The preview's own page setup may have turned or changed the paper.
            if (paperOf(*target) != report->paper())
                report = link.generate(paperOf(*target));
            printReportPages(*target, *report, 0, report->pageCount() - 1);
        } catch (const std::runtime_error& error) {
            ask().showError(QString::fromUtf8(error.what()));
        }
    });
    connect(&dialog, &QDialog::finished, this, [&] { previewBounds_ = dialog.geometry(); });
    ask().runModal(dialog);
}

bool ComponentPrinter::PageSetup() {
    SchedulerReportLink& link = currentLink();
    ReportSettingsDialog dialog(QStringLiteral("Page Setup"),
                                ReportSettingsDialog::Scope::PageSetup, link.settings,
                                dialogParent_);
    if (ask().runModal(dialog) != QDialog::Accepted)
        return false;
    link.settings = dialog.settings();
    return true;
}

bool ComponentPrinter::DesignReport() {
    SchedulerReportLink& link = currentLink();
    ReportSettingsDialog dialog(link.DesignerCaption(), ReportSettingsDialog::Scope::Design,
                                link.settings, dialogParent_);
    if (ask().runModal(dialog) != QDialog::Accepted)
        return false;
    link.settings = dialog.settings();
    return true;
}

} // namespace kelmo
