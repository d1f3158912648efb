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

// A value of the table as spreadsheets read delimited text: quoted when it
// holds the separator, a quote or a line break, inner quotes doubled (begin
// and end texts that are quotes quote every value already). A leading = + - @
// or tab would start a formula: a quote mark in front keeps the value text, as
// the guidance on CSV injection advises. Values are clean text: line breaks
// are line feeds.
QString tableField(const QString& value, const QString& separator, const TextExportTexts& texts) {
    static const QString kFormulaStarts = QStringLiteral("=+-@\t");
    static const QString kQuote = QStringLiteral("\"");
    QString text = value;
    if (!text.isEmpty() && kFormulaStarts.contains(text.front()))
        text.prepend(QLatin1Char('\''));
    const bool quotedByTexts = texts.beginText == kQuote && texts.endText == kQuote;
    const bool needsQuotes =
        text.contains(kQuote) || text.contains(QLatin1Char('\n')) || text.contains(separator);
    if (needsQuotes || quotedByTexts)
        text.replace(kQuote, QStringLiteral("\"\""));
    if (needsQuotes && !quotedByTexts)
        text = kQuote + text + kQuote;
    return texts.beginText + text + texts.endText;
}

void writeLine(ExportOutput& out, const QString& line) {
    out << line << u'\n';
}

void writeBlocks(ExportOutput& out, const ExportedEvents& events, const ExportLayout& layout) {
    int number = 0;
    for (const ExportedEvent& event : events) {
        out << numberedHeader(layout.header, ++number) << u'\n';
        for (const ExportField field : layout.fields) {
            const QString& value = event.text(field);
            out << exportFieldCaption(field) << u':';
            if (!value.isEmpty())
                out << u' ' << continued(value);
            out << u'\n';
        }
        out << u'\n';
    }
}

void writeTable(ExportOutput& out, const ExportedEvents& events, const ExportLayout& layout,
                const TextExportTexts& texts) {
    const QString separator = texts.separator.isEmpty() ? QStringLiteral("\t") : texts.separator;
    QStringList captions;
    for (const ExportField field : layout.fields)
        captions << exportFieldCaption(field);
    writeLine(out, captions.join(separator));
    for (const ExportedEvent& event : events) {
        QStringList values;
        for (const ExportField field : layout.fields)
            values << tableField(event.text(field), separator, texts);
        writeLine(out, values.join(separator));
    }
}

} // namespace

void writeTextExport(WholeFileWriter& file, const ExportedEvents& events,
                     const ExportLayout& layout, const TextExportTexts& texts) {
    ExportOutput out(file);
    if (layout.asTable)
        writeTable(out, events, layout, texts);
    else
        writeBlocks(out, events, layout);
    out.flush();
}

} // namespace kelmo
