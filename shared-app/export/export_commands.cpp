/*
 * Exports the scheduler's calendar to a workbook, text, HTML or XML file. run() turns away an
 * empty calendar, fills a SchedulerExport request, asks for a file name and, if the final file
 * exists, for leave to replace it; only then does the exporter of the chosen format get the
 * request. A cancelled dialog or a No ends the command with nothing exported.
 */
#include "shared-app/export/export_commands.h"

#include "platform/app/ask_service.h"
#include "platform/export/scheduler_export.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/scheduler/control/scheduler_dates.h"

#include <QDir>
#include <QFileInfo>

namespace kelmo {
namespace {

struct ExportCommand {
    const char* title;
    const char* extension;
};

// In the order of ExportFormat. Workbooks are .xlsx, the format the library
// writes: a workbook named .xls makes spreadsheet programs warn.
const ExportCommand& command(ExportFormat format) {
    // The enum's value is the index, so a format added or moved there needs its row at the same
    // place here.
    static const ExportCommand kCommands[] = {{"Export To Excel", "xlsx"},
                                              {"Export To Txt", "txt"},
                                              {"Export To Html", "html"},
                                              {"Export To XML", "xml"}};
    return kCommands[static_cast<int>(format)];
}

// SaveDialog2: no filter and no default extension. The export asks itself
// about the file it finally writes, whose extension differs.
std::optional<QString> askExportFile() {
    FileDialogRequest dialog;
    dialog.caption = "Save As";
    dialog.confirmOverwrite = false;
    return ask().saveFileName(dialog);
}

// True without a question when the file does not exist. A No ends the whole export, as run() does
// not ask for another name.
bool mayWrite(const QString& title, const QString& file) {
    if (!QFileInfo::exists(file))
        return true;
    return ask().message(
               {title,
                QDir::toNativeSeparators(file) + " already exists.\nDo you want to replace it?",
                AskIcon::Warning,
                {AskButton::Yes, AskButton::No}}) == AskButton::Yes;
}

} // namespace

void ExportCommands::run(ExportFormat format, ExportDates dates) {
    const ExportCommand& exported = command(format);
    const QString title = QString::fromLatin1(exported.title);
    const TCustomSchedulerStorage* storage = scheduler_.Storage();
    // Looks at the whole storage, not at the chosen dates: a selection without events still goes
    // on to the export.
    if (!storage || storage->GetEventCount() == 0) {
        ask().message({title,
                       "Sorry! Cannot create file, because KelmoCalendar is empty...",
                       AskIcon::Warning,
                       {AskButton::Ok}});
        return;
    }
    SchedulerExport request;
    request.scheduler = &scheduler_;
    request.extension = QString::fromLatin1(exported.extension);
    // For other choices of dates, start, finish and showDialog keep the defaults of the request.
    if (dates == ExportDates::Selected) {
        const std::vector<int> days = scheduler_.SelectedDays();
        // Only the first and last entries count, so days 10 and 14 alone export 10 to 14. With
        // nothing selected, today stands for both ends.
        const int first = days.empty() ? today() : days.front();
        const int last = days.empty() ? today() : days.back();
        request.start = first;
        // One day is 1.0, so 1439/1440 sets the end to 23:59 of the last day: 100 becomes about
        // 100.9993. The divisor must stay a floating-point number, since integer division would
        // give 0 and cut off the last day.
        request.finish = last + (23 * 60 + 59) / 1440.0;
        request.showDialog = format == ExportFormat::Excel;
    }
    const std::optional<QString> chosen = askExportFile();
    if (!chosen)
        return;
    request.fileName = *chosen;
    if (!mayWrite(title, exportFileName(request.fileName, request.extension)))
        return;
    switch (format) {
    case ExportFormat::Excel:
        exportSchedulerToExcel(request);
        break;
    case ExportFormat::Text:
        exportSchedulerToText(request, {});
        break;
    case ExportFormat::Html:
        exportSchedulerToHtml(request);
        break;
    case ExportFormat::Xml:
        exportSchedulerToXml(request);
        break;
    }
}

} // namespace kelmo
