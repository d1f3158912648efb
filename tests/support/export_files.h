// Reading export files back the way their readers do: XML with Qt's stream
// reader, workbooks with a spreadsheet reader (python3-openpyxl), HTML as
// the tags it holds.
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
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path});
    EXPECT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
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
