// Reading export files back the way their readers do: XML with Qt's stream
// reader, workbooks with a spreadsheet reader (python3-openpyxl), delimited
// text with Python's reader of spreadsheet text (its "excel-tab" dialect),
// HTML as the tags it holds and as a browser splits its tables into cells.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

namespace kelmo::test {

inline QString fileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Per <Event>: its attributes and its fields' texts, by element name.
using XmlEvent = QMap<QString, QString>;

inline std::vector<XmlEvent> readXmlEvents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::vector<XmlEvent> events;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Events"))
            continue;
        EXPECT_EQ(xml.name(), QLatin1String("Event"));
        XmlEvent event;
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            event["@" + attribute.name().toString()] = attribute.value().toString();
        while (xml.readNextStartElement())
            event[xml.name().toString()] = xml.readElementText();
        events.push_back(event);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return events;
}

// What a Python script of the Debian interpreter prints about the file, as JSON.
inline QJsonDocument pythonAnswer(const char* script, const QString& path, int timeoutMs = 30000) {
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path});
    EXPECT_TRUE(python.waitForFinished(timeoutMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

// The cells of the first sheet, row by row: {"type": openpyxl's data type,
// "value": the value (ISO text for dates), "date": whether it is a date}.
inline QJsonArray readXlsxRows(const QString& path) {
    const char* script = R"(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
rows = []
for row in sheet.iter_rows():
    cells = []
    for cell in row:
        value = cell.value
        if hasattr(value, "isoformat"):
            value = value.isoformat()
        cells.append({"type": cell.data_type, "value": value, "date": cell.is_date})
    rows.append(cells)
print(json.dumps(rows))
)";
    return pythonAnswer(script, path).array();
}

// The rows of text of a Python script's answer about the file.
inline QList<QStringList> pythonRows(const char* script, const QString& path) {
    QList<QStringList> rows;
    for (const QJsonValue& row : pythonAnswer(script, path).array()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// Tab-separated text, its fields read as a spreadsheet reads them.
inline QList<QStringList> readTabSeparatedRows(const QString& path) {
    return pythonRows(R"(
import csv, json, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f, dialect="excel-tab"))))
)",
                      path);
}

// The texts of the cells (th and td) of every table row of an HTML page, a
// <br> read as a line break.
inline QList<QStringList> readHtmlTableRows(const QString& path) {
    return pythonRows(R"(
import json, sys
from html.parser import HTMLParser
class Cells(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
        elif tag in ("td", "th"):
            self.cell = ""
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"
    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.rows[-1].append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
parser = Cells()
with open(sys.argv[1], encoding="utf-8") as f:
    parser.feed(f.read())
print(json.dumps(parser.rows))
)",
                      path);
}

inline QString cellText(const QJsonArray& rows, int row, int column) {
    return rows.at(row).toArray().at(column).toObject().value("value").toVariant().toString();
}

// The names of the tags an HTML text holds.
inline QSet<QString> htmlTags(const QString& html) {
    QSet<QString> tags;
    static const QRegularExpression tag("<\\s*/?\\s*([A-Za-z][A-Za-z0-9]*)");
    for (const QRegularExpressionMatch& match : tag.globalMatch(html))
        tags.insert(match.captured(1).toLower());
    return tags;
}

} // namespace kelmo::test
