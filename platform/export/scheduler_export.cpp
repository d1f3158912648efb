/*
 * Carries out an export request: works out the target name, gathers the events of the scheduler's
 * store and lets a format's writer fill the file before it is committed. The public export
 * functions share writeExport and differ in the writer they pass; the Excel one can first let the
 * user change the layout. The request's scheduler must be set.
 */
#include "platform/export/scheduler_export.h"

#include "platform/app/ask_service.h"
#include "platform/export/excel_export.h"
#include "platform/export/excel_export_dialog.h"
#include "platform/export/html_export.h"
#include "platform/export/xml_export.h"
#include "platform/files/whole_file.h"
#include "platform/scheduler/control/scheduler_control.h"

#include <QFileInfo>
#include <functional>

namespace kelmo {
namespace {

using ExportWriter =
    std::function<void(WholeFileWriter&, const ExportedEvents&, const ExportLayout&)>;

QString writeExport(const SchedulerExport& request, const ExportLayout& layout,
                    const ExportWriter& write) {
    const QString target = exportFileName(request.fileName, request.extension);
    TCustomSchedulerStorage* storage = request.scheduler->Storage();
    // A scheduler without a store still gives a file, with no events in it. ExportedEvents cannot
    // be copied; both branches are temporaries, so the chosen one is built directly in events.
    const ExportedEvents events =
        storage ? ExportedEvents(*storage, request.start, request.finish) : ExportedEvents();
    WholeFileWriter file(target.toStdString());
    write(file, events, layout);
    // An exception from the writer skips this commit.
    file.commit();
    return target;
}

ExportLayout layoutOf(const SchedulerExport& request) {
    ExportLayout layout;
    layout.asTable = request.asTable;
    layout.header = request.header;
    return layout;
}

} // namespace

// Only the last name is searched, so a dot in a folder is left alone: "/a.b/x.dat" with "txt"
// splits into "/a.b/" and "x" and gives "/a.b/x.txt". A name without a dot just gets the extension
// added.
QString exportFileName(const QString& fileName, const QString& extension) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return fileName.left(fileName.size() - name.size()) + base + QLatin1Char('.') + extension;
}

std::optional<QString> exportSchedulerToExcel(const SchedulerExport& request) {
    ExportLayout layout = layoutOf(request);
    if (request.showDialog) {
        ExcelExportDialog dialog(layout, request.scheduler->window());
        if (ask().runModal(dialog) != QDialog::Accepted)
            return std::nullopt;
        layout = dialog.layout();
    }
    return writeExport(request, layout, writeExcelExport);
}

QString exportSchedulerToText(const SchedulerExport& request, const TextExportTexts& texts) {
    // The lambda may hold texts by reference because writeExport calls it before returning.
    return writeExport(
        request, layoutOf(request),
        [&texts](WholeFileWriter& file, const ExportedEvents& events, const ExportLayout& layout) {
            writeTextExport(file, events, layout, texts);
        });
}

QString exportSchedulerToHtml(const SchedulerExport& request) {
    return writeExport(request, layoutOf(request), writeHtmlExport);
}

QString exportSchedulerToXml(const SchedulerExport& request) {
    return writeExport(request, layoutOf(request), writeXmlExport);
}

} // namespace kelmo
