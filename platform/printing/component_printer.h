#pragma once
// The component printer: prints, previews and sets up the report of its
// current link, and lets the user design it. Its dialogs go through the ask
// service. Preview and PDF need no printer; printing to a printer that cannot
// start raises PrintError. After every report it has made it says so
// (endGenerateReport), so that the program can keep the settings.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <stdexcept>

class QPrinter;
class QWidget;

namespace kelmo {

class DailyReport;
class SchedulerReportLink;

class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Paints pages from..to (0-based) of a report on a printer set up for it.
void printReportPages(QPrinter& printer, const DailyReport& report, int from, int to);

class ComponentPrinter : public QObject {
    Q_OBJECT
    // Where the preview window was last: a preview option the program keeps.
    Q_PROPERTY(QRect previewBounds READ previewBounds WRITE setPreviewBounds)
public:
    ComponentPrinter(const QString& name, QString previewCaption, QWidget* dialogParent);

    SchedulerReportLink* CurrentLink() const { return currentLink_; }
    void SetCurrentLink(SchedulerReportLink* link) { currentLink_ = link; }
    const QString& PreviewCaption() const { return previewCaption_; }

    // Prints after the print dialog; false when the dialog was cancelled.
    // Throws ReportError or PrintError when nothing could be printed.
    bool Print();
    // Shows the report in the preview window. Throws ReportError, before the
    // window opens, when the report cannot be made.
    void Preview();
    // Page setup and design of the current link; whether they were accepted.
    bool PageSetup();
    bool DesignReport();

    QRect previewBounds() const { return previewBounds_; }
    void setPreviewBounds(const QRect& bounds) { previewBounds_ = bounds; }

signals:
    void endGenerateReport(kelmo::SchedulerReportLink* link);

private:
    SchedulerReportLink& currentLink() const;
    void setUpPrinter(QPrinter& printer) const;

    QPointer<QWidget> dialogParent_;
    QPointer<SchedulerReportLink> currentLink_;
    QString previewCaption_;
    QRect previewBounds_;
};

} // namespace kelmo
