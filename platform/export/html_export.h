#pragma once
// The HTML export: one UTF-8 page that runs no script and loads nothing (its
// content security policy forbids both). Blocks are a heading and a table of
// caption and value per event; a table is one row per event under a row of
// captions. Every text is escaped and a line break in a value is a <br>, so
// an event's text is always shown as text.
#include "platform/export/exported_events.h"

namespace kelmo {

class WholeFileWriter;

void writeHtmlExport(WholeFileWriter& file, const ExportedEvents& events,
                     const ExportLayout& layout);

} // namespace kelmo
