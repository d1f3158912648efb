#pragma once
// The export functions of the scheduler: each writes the events of a
// scheduler's store to a file of its format. The file name's extension is
// replaced by the given one; the file is written whole beside its place and
// renamed over it, so a failed export leaves an old file as it was.
#include "calendar-store/core/event.h"
#include "platform/export/export_fields.h"
#include "platform/export/text_export.h"

#include <QString>
#include <optional>

namespace kelmo {

class TScheduler;

struct SchedulerExport {
    QString fileName;
    TScheduler* scheduler = nullptr; // its store's events are exported
    bool asTable = false;
    // Only the Excel export has options of its own to show.
    bool showDialog = false;
    QString header = "Event %d";
    // Both the null date: every stored event; else the events that meet the range.
    double start = NullDate;
    double finish = NullDate;
    QString extension;
};

// The file name with its extension (the part of its last name after the last
// dot) replaced by "." and the extension: "x.dat" becomes "x.txt".
QString exportFileName(const QString& fileName, const QString& extension);

// Each answers the file written; the Excel export answers none when its
// options dialog was cancelled, and then writes nothing. Failures to write
// throw FileError.
std::optional<QString> exportSchedulerToExcel(const SchedulerExport& request);
QString exportSchedulerToText(const SchedulerExport& request, const TextExportTexts& texts);
QString exportSchedulerToHtml(const SchedulerExport& request);
QString exportSchedulerToXml(const SchedulerExport& request);

} // namespace kelmo
