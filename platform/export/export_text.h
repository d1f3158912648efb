#pragma once
// Text as the export files carry it. Every file is UTF-8 and every value goes
// through cleanExportText, so that an event's text can neither break the
// file's syntax nor stop a reader from parsing it.
#include <QString>
#include <QStringView>

namespace kelmo {

class WholeFileWriter;

// Line breaks become "\n"; characters that XML 1.0 forbids (control
// characters other than tab and line feed, U+FFFE, U+FFFF, lone surrogates)
// become U+FFFD.
QString cleanExportText(const QString& text);

// & < > " ' as character references, for HTML and XML text and attributes.
QString escapeMarkup(const QString& text);

// A date-time of the engine (days since 1899-12-30, whole minutes) as
// "2024-05-13 09:30" for people, and as "2024-05-13T09:30:00" for XML.
QString formatExportDateTime(double dateTime);
QString formatXmlDateTime(double dateTime);

// An export's text on its way into the file: gathered piece by piece and
// written as UTF-8 in large pieces, so that no line or event costs a string
// of its own. What is still gathered is written by flush(), which the
// writer calls at its end.
class ExportOutput {
public:
    explicit ExportOutput(WholeFileWriter& file) : file_(file) {}

    ExportOutput& operator<<(QStringView text);
    ExportOutput& operator<<(QLatin1String text);
    // Text of the program itself, which is ASCII.
    ExportOutput& operator<<(const char* text) { return *this << QLatin1String(text); }
    ExportOutput& operator<<(QChar c);
    void flush();

private:
    void written();

    WholeFileWriter& file_;
    QString pending_;
};

} // namespace kelmo
