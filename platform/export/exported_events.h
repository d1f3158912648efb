#pragma once
// The events of a calendar as the exports write them: every field as clean
// text (see export_text.h), and start and finish as date-times for the
// formats that keep them as such.
#include "platform/export/export_fields.h"

#include <QString>
#include <array>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;

struct ExportedEvent {
    std::array<QString, kExportFieldCount> texts;
    double start = 0;
    double finish = 0;

    const QString& text(ExportField field) const { return texts[static_cast<int>(field)]; }
};

// With start and finish both the null date: every stored event once (a plain
// event; a pattern, with the description of its recurrence; a changed
// occurrence of a series as an event of its own; deleted occurrences left
// out). Otherwise the events and the occurrences that meet [start, finish],
// both ends included. Ordered by start, then by finish.
std::vector<ExportedEvent> exportedEvents(TCustomSchedulerStorage& storage, double start,
                                          double finish);

} // namespace kelmo
