#include "platform/export/html_export.h"

#include "platform/export/export_text.h"

namespace kelmo {
namespace {

constexpr const char* kPageStart =
    "<!DOCTYPE html>\n"
    "<html>\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
    "style-src 'unsafe-inline'\">\n"
    "<title>KelmoScheduler</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; }\n"
    "table { border-collapse: collapse; margin-bottom: 1em; }\n"
    "th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; "
    "vertical-align: top; }\n"
    "th { background: #e8e8e8; }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n";
constexpr const char* kPageEnd = "</body>\n</html>\n";

QString html(const QString& text) {
    QString escaped = escapeMarkup(text);
    return escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

QString cell(const char* tag, const QString& text) {
    const QLatin1String name(tag);
    return QLatin1Char('<') + name + QLatin1Char('>') + html(text) + QLatin1String("</") + name +
           QLatin1Char('>');
}

void writeBlocks(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                 const ExportLayout& layout) {
    int number = 0;
    for (const ExportedEvent& event : events) {
        QString block = cell("h2", numberedHeader(layout.header, ++number)) + "\n<table>\n";
        for (const ExportField field : layout.fields)
            block += "<tr>" + cell("th", exportFieldCaption(field)) +
                     cell("td", event.text(field)) + "</tr>\n";
        writeUtf8(file, block + "</table>\n");
    }
}

void writeTable(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                const ExportLayout& layout) {
    QString captions = "<table>\n<tr>";
    for (const ExportField field : layout.fields)
        captions += cell("th", exportFieldCaption(field));
    writeUtf8(file, captions + "</tr>\n");
    for (const ExportedEvent& event : events) {
        QString row = "<tr>";
        for (const ExportField field : layout.fields)
            row += cell("td", event.text(field));
        writeUtf8(file, row + "</tr>\n");
    }
    writeUtf8(file, "</table>\n");
}

} // namespace

void writeHtmlExport(WholeFileWriter& file, const std::vector<ExportedEvent>& events,
                     const ExportLayout& layout) {
    writeUtf8(file, QString::fromLatin1(kPageStart));
    if (layout.asTable)
        writeTable(file, events, layout);
    else
        writeBlocks(file, events, layout);
    writeUtf8(file, QString::fromLatin1(kPageEnd));
}

} // namespace kelmo
