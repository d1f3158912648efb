#pragma once
// The XML export: a UTF-8 XML 1.0 document, <Events> holding one <Event> per
// event, with its number and its header as attributes and one element per
// field, named by the field (never by anything an event holds). Start and
// finish are xs:dateTime values. The layout's table choice does not change
// the document: its structure is the same either way.
#include "platform/export/exported_events.h"

namespace kelmo {

class WholeFileWriter;

void writeXmlExport(WholeFileWriter& file, const ExportedEvents& events,
                    const ExportLayout& layout);

} // namespace kelmo
