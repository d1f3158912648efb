/*
 * Writes the events as XML element by element, in the layout's field order, numbering them from 1.
 * The output is flushed at the end because the caller commits the file afterwards.
 */
#include "platform/export/xml_export.h"

#include "platform/export/export_text.h"

namespace kelmo {
namespace {

// Start and finish are made from the event's date-time numbers, not from its display texts.
QString value(const ExportedEvent& event, ExportField field) {
    if (field == ExportField::Start)
        return formatXmlDateTime(event.start);
    if (field == ExportField::Finish)
        return formatXmlDateTime(event.finish);
    return escapeMarkup(event.text(field));
}

} // namespace

void writeXmlExport(WholeFileWriter& file, const ExportedEvents& events,
                    const ExportLayout& layout) {
    ExportOutput out(file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Events>\n";
    int number = 0;
    for (const ExportedEvent& event : events) {
        ++number;
        out << "  <Event number=\"" << QString::number(number) << "\" header=\""
            << escapeMarkup(numberedHeader(layout.header, number)) << "\">\n";
        for (const ExportField field : layout.fields) {
            // The table is indexed by the enum's value, so its order must follow ExportField.
            const char* name = exportFieldNames()[static_cast<int>(field)].element;
            out << "    <" << name << u'>' << value(event, field) << "</" << name << ">\n";
        }
        out << "  </Event>\n";
    }
    out << "</Events>\n";
    out.flush();
}

} // namespace kelmo
