#include "platform/export/text_export.h"

#include "platform/export/export_text.h"

#include <QStringList>

namespace kelmo {
namespace {

QString continued(const QString& value) {
    if (!value.contains(QLatin1Char('\n')))
        return value;
    QString text = value;
    return text.replace(QLatin1Char('\n'), QLatin1String("\n    "));
}

void writeLine(WholeFileWriter& file, const QString& line) {
    writeUtf8(file, line + QLatin1Char('\n'));
}

void writeBlocks(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                 const ExportLayout& layout) {
    int number = 0;
    for (const ExportedEvent& event : events) {
        QString block = numberedHeader(layout.header, ++number) + QLatin1Char('\n');
        for (const ExportField field : layout.fields) {
            const QString& value = event.text(field);
            block += exportFieldCaption(field) + QLatin1Char(':') +
                     (value.isEmpty() ? QString() : QLatin1Char(' ') + continued(value)) +
                     QLatin1Char('\n');
        }
        writeLine(file, block);
    }
}

void writeTable(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                const ExportLayout& layout, const TextExportTexts& texts) {
    const QString separator = texts.separator.isEmpty() ? QStringLiteral("\t") : texts.separator;
    QStringList captions;
    for (const ExportField field : layout.fields)
        captions << exportFieldCaption(field);
    writeLine(file, captions.join(separator));
    for (const ExportedEvent& event : events) {
        QStringList values;
        for (const ExportField field : layout.fields)
            values << texts.beginText + continued(event.text(field)) + texts.endText;
        writeLine(file, values.join(separator));
    }
}

} // namespace

void writeTextExport(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                     const ExportLayout& layout, const TextExportTexts& texts) {
    if (layout.asTable)
        writeTable(file, events, layout, texts);
    else
        writeBlocks(file, events, layout);
}

} // namespace kelmo
