// What a PDF file holds, page by page, as poppler's pdfinfo and pdftotext
// read it: the paper of each page and the text on it.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace kelmo::test {

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The paper name pdfinfo gives each page ("A4", "letter"), or its size in
// points where it names none.
inline QStringList pdfPapers(const QString& file) {
    const QString info = runTool("pdfinfo", {"-f", "1", "-l", "100000", file});
    static const QRegularExpression line(R"(Page\s+\d+\s+size:\s+(\S+ x \S+) pts(?: \((\w+)\))?)");
    QStringList papers;
    for (auto match = line.globalMatch(info); match.hasNext();) {
        const QRegularExpressionMatch page = match.next();
        papers << (page.captured(2).isEmpty() ? page.captured(1) : page.captured(2));
    }
    return papers;
}

// The text of each page.
inline QStringList pdfPageTexts(const QString& file) {
    QStringList pages = runTool("pdftotext", {"-layout", file, "-"}).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace kelmo::test
