#include "platform/export/xml_export.h"

#include "platform/export/export_text.h"

namespace kelmo {
namespace {

QString value(const ExportedEvent& event, ExportField field) {
    if (field == ExportField::Start)
        return formatXmlDateTime(event.start);
    if (field == ExportField::Finish)
        return formatXmlDateTime(event.finish);
    return escapeMarkup(event.text(field));
}

} // namespace

void writeXmlExport(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                    const ExportLayout& layout) {
    writeUtf8(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Events>\n");
    int number = 0;
    for (const ExportedEvent& event : events) {
        ++number;
        QString element = QStringLiteral("  <Event number=\"%1\" header=\"%2\">\n")
                              .arg(number)
                              .arg(escapeMarkup(numberedHeader(layout.header, number)));
        for (const ExportField field : layout.fields) {
            const QLatin1String name(exportFieldNames()[static_cast<int>(field)].element);
            element += QLatin1String("    <") + name + QLatin1Char('>') + value(event, field) +
                       QLatin1String("</") + name + QLatin1String(">\n");
        }
        writeUtf8(file, element + "  </Event>\n");
    }
    writeUtf8(file, "</Events>\n");
}

} // namespace kelmo
