#pragma once
// The Excel export: an .xlsx workbook. Blocks are a header row and a row of
// caption and value per field, with an empty row between events; a table is
// one row per event under a row of captions. Event texts go into string cells
// (never formulas or links), start and finish into date cells. What does not
// fit the rows of a sheet goes on in sheets "Events 2", "Events 3"..., each
// table sheet under its own row of captions.
#include "platform/export/exported_events.h"

namespace kelmo {

class WholeFileWriter;

// Throws FileError when the workbook cannot be made.
void writeExcelExport(WholeFileWriter& file, const ExportedEvents& events,
                      const ExportLayout& layout);

} // namespace kelmo
