#pragma once
// The text export: UTF-8 lines ending in LF. Blocks are a header line, then
// "Caption: value" lines ("Caption:" for no value), then an empty line; a value's line breaks go
// on in lines indented by four blanks, so that no value can pass for a header, a field or an
// event of its own. A table is a line of captions, then a line per event, the values between the
// begin and end texts and joined by the separator (a tab when empty), quoted as spreadsheets
// read delimited text, so that no value can shift a column or a row or become a formula.
#include "platform/export/exported_events.h"

namespace kelmo {

class WholeFileWriter;

struct TextExportTexts {
    QString separator;
    QString beginText;
    QString endText;
};

void writeTextExport(WholeFileWriter& file, const ExportedEvents& events,
                     const ExportLayout& layout, const TextExportTexts& texts);

} // namespace kelmo
