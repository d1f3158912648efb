/*
 * Streams the events as one HTML page into the caller's file. The fixed page start goes out first,
 * then either a single table or a heading and table per event, then the page end. Headings,
 * captions and values all pass through cell into html, where text is escaped, while the tags
 * around them are written as they are.
 */
#include "platform/export/html_export.h"

#include "platform/export/export_text.h"

namespace kelmo {
namespace {

// The style block needs the policy's 'unsafe-inline' for styles: under default-src 'none' alone a
// browser would ignore it.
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

// Escaped, with a line break as <br>.
void html(ExportOutput& out, const QString& text) {
    const QString escaped = escapeMarkup(text);
    const QStringView view(escaped);
    qsizetype from = 0;
    // Escaping is done before this loop, so the break tags added here stay markup. For "a\nb",
    // indexOf gives 1, "a" and a break go out, from becomes 2 and the last line writes "b". A text
    // without a line feed skips the loop.
    for (qsizetype end; (end = view.indexOf(u'\n', from)) >= 0; from = end + 1)
        out << view.sliced(from, end - from) << "<br>";
    out << view.sliced(from);
}

// The tag is written unescaped, so it must be a fixed name, never an event's text.
void cell(ExportOutput& out, const char* tag, const QString& text) {
    out << u'<' << tag << u'>';
    html(out, text);
    out << "</" << tag << u'>';
}

void writeBlocks(ExportOutput& out, const ExportedEvents& events, const ExportLayout& layout) {
    int number = 0;
    for (const ExportedEvent& event : events) {
        cell(out, "h2", numberedHeader(layout.header, ++number));
        out << "\n<table>\n";
        for (const ExportField field : layout.fields) {
            out << "<tr>";
            cell(out, "th", exportFieldCaption(field));
            cell(out, "td", event.text(field));
            out << "</tr>\n";
        }
        out << "</table>\n";
    }
}

void writeTable(ExportOutput& out, const ExportedEvents& events, const ExportLayout& layout) {
    out << "<table>\n<tr>";
    for (const ExportField field : layout.fields)
        cell(out, "th", exportFieldCaption(field));
    out << "</tr>\n";
    for (const ExportedEvent& event : events) {
        out << "<tr>";
        for (const ExportField field : layout.fields)
            cell(out, "td", event.text(field));
        out << "</tr>\n";
    }
    out << "</table>\n";
}

} // namespace

void writeHtmlExport(WholeFileWriter& file, const ExportedEvents& events,
                     const ExportLayout& layout) {
    ExportOutput out(file);
    out << kPageStart;
    if (layout.asTable)
        writeTable(out, events, layout);
    else
        writeBlocks(out, events, layout);
    out << kPageEnd;
    // The caller commits the file once this returns, so the output is flushed first.
    out.flush();
}

} // namespace kelmo
