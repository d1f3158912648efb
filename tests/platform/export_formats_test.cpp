// The export functions over one small calendar: each format reads back with
// its own kind of reader to the calendar's texts, an event's text never
// turns into markup, a formula or a header, and a failed write keeps the
// old file.
#include "platform/app/scripted_ask_service.h"
#include "platform/export/excel_export.h"
#include "platform/export/excel_export_dialog.h"
#include "platform/export/export_text.h"
#include "platform/export/scheduler_export.h"
#include "platform/files/whole_file.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "platform/text/code_page.h"
#include "tests/support/export_calendar.h"
#include "tests/support/export_files.h"
#include "tests/support/small_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {


// Holds the sample calendar and a scheduler showing it, and hands out export requests that write
// into a folder of the test's own. The tests pass a request to one of the export functions and
// read the file back.
class ExportFormats : public testing::Test {
protected:
    void SetUp() override {
        sample::AddResource(storage_, "WS07");
        sample::AddResource(storage_, "Anna");
        FillExportCalendar(storage_, "WS07", "Anna");
        scheduler_.SetStorage(&storage_);
    }

    // A request without a selection leaves start and finish at their defaults, which exports every
    // event. The format's extension is taken from the file name, so the two always agree.
    SchedulerExport request(const QString& name, bool selected = false) const {
        SchedulerExport request;
        request.fileName = folder_.filePath(name);
        // The request wants a scheduler it may change, while this method is const. The cast is
        // valid because the fixture's scheduler is not itself a const object.
        request.scheduler = const_cast<TScheduler*>(&scheduler_);
        request.extension = QFileInfo(name).suffix();
        if (selected) {
            request.start = kExportMonday;
            // Ends 1439 minutes into the third day, so the range covers three days up to 23:59 and
            // stops short of the fourth.
            request.finish = kExportMonday + 2 + (23 * 60 + 59) / 1440.0;
        }
        return request;
    }

    QTemporaryDir folder_;
    sample::SampleStorage storage_;
    // Declared after the storage so that it is destroyed first, as it was given a pointer to that
    // storage.
    TScheduler scheduler_;
};

QStringList subjects(const std::vector<XmlEvent>& events) {
    QStringList list;
    for (const XmlEvent& event : events)
        list << event.value("Subject");
    return list;
}

TEST_F(ExportFormats, XmlReadsBackToTheCalendarsTexts) {
    // The same calendar is exported twice, once whole and once for the selected days. The
    // selection has to change which events are written, not just how.
    for (const bool selected : {false, true}) {
        const QString file = exportSchedulerToXml(request("events.xml", selected));
        EXPECT_EQ(subjects(readXmlEvents(file)), selected ? kSelectedExportSubjects : kAllExportSubjects);
    }
    const std::vector<XmlEvent> events = readXmlEvents(exportSchedulerToXml(request("all.xml")));
    ASSERT_EQ(events.size(), 7u);
    const XmlEvent& series = events[0];
    EXPECT_TRUE(series.value("Recurrence").startsWith("Occurs every"))
        << series.value("Recurrence").toStdString();
    EXPECT_EQ(series.value("Location"), "Room 1");
    EXPECT_EQ(series.value("Resources"), "WS07");
    EXPECT_EQ(events[2].value("AllDay"), "Yes");
    EXPECT_EQ(events[2].value("ShowTimeAs"), "Out of Office");
    EXPECT_EQ(events[3].value("Recurrence"), "") << "a changed occurrence is an event of its own";
    // Numbers count from 1 while the list counts from 0, so index 4 is "Event 5". Its message
    // holds lines that look like another event's header and subject; in XML they have to come back
    // as part of the message.
    const XmlEvent& awkward = events[4];
    EXPECT_EQ(awkward.value("@number"), "5");
    EXPECT_EQ(awkward.value("@header"), "Event 5");
    EXPECT_EQ(awkward.value("Start"), "2024-05-16T10:00:00");
    EXPECT_EQ(awkward.value("Finish"), "2024-05-16T11:00:00");
    EXPECT_EQ(awkward.value("Message"), "First line\nEvent 9\nSubject: forged");
    EXPECT_EQ(awkward.value("Reminder"), "15 minutes");
    EXPECT_EQ(awkward.value("AllDay"), "No");
    EXPECT_EQ(events[5].value("Resources"), "WS07, Anna");
    EXPECT_EQ(events[6].value("Resources"), "Anna");
}

TEST_F(ExportFormats, WorkbookBlocksHoldStringsAndDates) {
    const std::optional<QString> file = exportSchedulerToExcel(request("events.xlsx"));
    ASSERT_TRUE(file);
    const QJsonArray rows = readXlsxRows(*file);
    constexpr int kBlockRows = 13; // header, eleven fields, an empty row
    // The last block's empty row may be missing from what the reader returns, so 7 * 13 - 1 = 90
    // rows are enough.
    ASSERT_GE(rows.size(), 7 * kBlockRows - 1);
    for (int event = 0; event < 7; ++event) {
        // Blocks follow each other without gaps: event 1 starts at row 13, and its subject stands
        // in row 14.
        const int top = event * kBlockRows;
        EXPECT_EQ(cellText(rows, top, 0), QString("Event %1").arg(event + 1));
        EXPECT_EQ(cellText(rows, top + 1, 0), "Subject");
        EXPECT_EQ(cellText(rows, top + 1, 1), kAllExportSubjects[event]);
    }
    // Row 14 is the subject of the second event. Its cell must have the string type, because a
    // formula cell would be calculated when the workbook is opened.
    const QJsonObject formula = rows.at(kBlockRows + 1).toArray().at(1).toObject();
    EXPECT_EQ(formula.value("type").toString(), "s") << "text that looks like a formula stays text";
    // Start is the third field, so row 13 + 3 = 16 holds the second event's. It has to be a real
    // date cell, not text that looks like one, so that a spreadsheet can sort and calculate with
    // it.
    const QJsonObject start = rows.at(kBlockRows + 3).toArray().at(1).toObject();
    EXPECT_TRUE(start.value("date").toBool());
    EXPECT_EQ(start.value("value").toString(), "2024-05-13T13:00:00");
    // The message is the eleventh and last field, here in row 4 * 13 + 11 = 63.
    EXPECT_EQ(cellText(rows, 4 * kBlockRows + 11, 1), "First line\nEvent 9\nSubject: forged");
}

TEST_F(ExportFormats, TheWorkbooksDialogChoosesTheLayoutAndFieldsOrWritesNothing) {
    ScriptedAskService asked;
    SchedulerExport dialogShown = request("table.xlsx");
    dialogShown.showDialog = true;
    // The answer has to be set before the export, which opens the dialog and waits for it. A
    // rejected dialog gives an empty result and must not leave a file behind.
    asked.closeModal(QDialog::Rejected);
    EXPECT_FALSE(exportSchedulerToExcel(dialogShown));
    EXPECT_FALSE(QFile::exists(folder_.filePath("table.xlsx")));

    // The callback works on the open dialog before it is accepted, as a user would. The cast to a
    // reference throws if some other dialog comes up, so a wrong window fails the test.
    asked.closeModal(QDialog::Accepted, [](QDialog& dialog) {
        auto& options = dynamic_cast<ExcelExportDialog&>(dialog);
        options.setAsTable(true);
        options.setFieldChosen(ExportField::Message, false);
    });
    const std::optional<QString> file = exportSchedulerToExcel(dialogShown);
    ASSERT_TRUE(file);
    // One title for the rejected run and one for the accepted run: the dialog is asked for each
    // time.
    EXPECT_EQ(asked.modalWindows(), QStringList({"Export To Excel", "Export To Excel"}));
    const QJsonArray rows = readXlsxRows(*file);
    // One row of captions and seven events, without the header and empty rows of the block layout.
    ASSERT_EQ(rows.size(), 8);
    const QJsonArray captions = rows.at(0).toArray();
    // Ten of the eleven fields are left once the message is unticked, which makes Recurrence in
    // column 9 the last one.
    EXPECT_EQ(captions.size(), 10);
    EXPECT_EQ(cellText(rows, 0, 0), "Subject");
    EXPECT_EQ(cellText(rows, 0, 9), "Recurrence");
    for (int event = 0; event < 7; ++event)
        EXPECT_EQ(cellText(rows, event + 1, 0), kAllExportSubjects[event]);
}

TEST_F(ExportFormats, HtmlShowsEventTextsAsTextAndLoadsNothing) {
    // The page may use these tags and no others. A script, link or image tag would mean that an
    // event's text had become markup or that the page fetches something.
    const QSet<QString> pageTags = {"html", "head",  "meta", "title", "style", "body",
                                    "h2",   "table", "tr",   "th",    "td",    "br"};
    for (const bool asTable : {false, true}) {
        SchedulerExport page = request("events.html");
        page.asTable = asTable;
        const QString html = fileText(exportSchedulerToHtml(page));
        EXPECT_TRUE(pageTags.contains(htmlTags(html))) << html.toStdString();
        EXPECT_TRUE(html.contains("&lt;b&gt;&amp;&quot;&#39; \uFFFD Café"));
        EXPECT_TRUE(html.contains("First line<br>Event 9<br>Subject: forged"));
        EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
        // This content policy tells a browser to load nothing at all, whatever the page holds.
        EXPECT_TRUE(html.contains("default-src 'none'"));
        // As a table the page has a caption row and seven events; as blocks it has a row for each
        // of the eleven fields of each event, 77 in all.
        EXPECT_EQ(html.count("<tr>"), asTable ? 8 : 7 * 11);
    }
}

TEST_F(ExportFormats, TextValuesCannotPassForHeadersOrFields) {
    const QString blocks = fileText(exportSchedulerToText(request("events.txt"), {}));
    const QStringList lines = blocks.split('\n');
    // The patterns match only at the start of a line. The message's own "Event 9" and "Subject:
    // forged" are indented by four blanks as continued lines, so the counts stay at seven.
    EXPECT_EQ(lines.filter(QRegularExpression("^Event \\d+$")).size(), 7);
    EXPECT_EQ(lines.filter(QRegularExpression("^Subject: ")).size(), 7);
    EXPECT_TRUE(blocks.contains("Message: First line\n    Event 9\n    Subject: forged\n"));
    EXPECT_TRUE(
        blocks.contains(QString("Subject: ") + QString::fromStdU16String(kAwkwardCaptionRead)));

    SchedulerExport table = request("table.txt");
    table.asTable = true;
    // The three texts are the separator and the marks before and after a value. The captions are
    // written without the marks, which is why just the seven event rows start with a quote.
    const QString rows = fileText(exportSchedulerToText(table, {";", "\"", "\""}));
    const QStringList tableLines = rows.split('\n');
    EXPECT_TRUE(tableLines[0].startsWith("Subject;Location;Start;Finish;All Day;"));
    EXPECT_TRUE(tableLines[1].startsWith("\"Stand-up\";\"Room 1\";\"2024-05-06 09:00\";"));
    EXPECT_EQ(tableLines.filter(QRegularExpression("^\"")).size(), 7);
}

// Subjects come from every user through the group calendar: none of them may
// move a value out of its cell, add a row, or reach a spreadsheet as a formula.
TEST(ExportHostileSubjects, EveryTableKeepsEachValueInItsCellAsText) {
    const QStringList subjects = {
        "a\tb",
        "say \"hi\"",
        "two\nlines",
        "tab\t\"quote\"\nand line",
        "=HYPERLINK(\"http://x.invalid\",\"click\")",
        "+1+2",
        "-3+4",
        "@SUM(A1)",
        "\t=1",
        "</td></tr><tr><td>forged",
        "<script>alert(1)</script>",
        "&lt; ]]> <!-- x",
        "plain",
    };
    sample::SampleStorage storage;
    sample::AddResource(storage, "WS07");
    for (int index = 0; index < subjects.size(); ++index) {
        // Kept in a variable because the sample takes a bare pointer to the characters, which must
        // stay valid during the call.
        const QByteArray caption = subjects[index].toLatin1();
        // Each event starts an hour after the one before and lasts half an hour, so the order by
        // time is the order of the list, and row n + 1 can be compared with subject n.
        const double start = kExportMonday + index / 24.0;
        sample::AddSample(storage, {start, start + 1 / 48.0, caption.constData(), "WS07"});
    }
    TScheduler scheduler;
    scheduler.SetStorage(&storage);
    QTemporaryDir folder;
    // Asks for the table layout, where a stray tab, quote or line break in a subject could shift
    // the cells after it.
    const auto table = [&](const QString& name) {
        SchedulerExport request;
        request.fileName = folder.filePath(name);
        request.scheduler = &scheduler;
        request.extension = QFileInfo(name).suffix();
        request.asTable = true;
        return request;
    };
    // Compares a table read back from any format with the subjects. A failed assertion leaves only
    // this lambda, and the test goes on with the next format.
    const auto cells = [&](const QList<QStringList>& rows, const QString& format) {
        ASSERT_EQ(rows.size(), subjects.size() + 1) << format.toStdString();
        for (int index = 0; index < subjects.size(); ++index) {
            const QStringList& row = rows[index + 1];
            EXPECT_EQ(row.size(), kExportFieldCount) << format.toStdString() << " row " << index;
            QString expected = subjects[index];
            // In the text format a value starting with one of these characters gets an apostrophe
            // in front, so "+1+2" is written as "'+1+2" and a spreadsheet takes it as text. HTML
            // keeps the subject unchanged.
            if (format == "text" && QString("=+-@\t").contains(expected.front()))
                expected.prepend('\'');
            EXPECT_EQ(row.value(0), expected) << format.toStdString();
            EXPECT_EQ(row.value(1), "") << format.toStdString();
            // The resource stands in the ninth column. A subject that broke out of its cell would
            // push it further along, even if the subject's own cell looked right.
            EXPECT_EQ(row.value(8), "WS07") << format.toStdString();
        }
    };

    cells(readTabSeparatedRows(exportSchedulerToText(table("events.txt"), {})), "text");
    const QString page = exportSchedulerToHtml(table("events.html"));
    cells(readHtmlTableRows(page), "html");
    EXPECT_TRUE((QSet<QString>{"html", "head", "meta", "title", "style", "body", "table", "tr",
                               "th", "td", "br"})
                    .contains(htmlTags(fileText(page))));
    const std::vector<XmlEvent> xml = readXmlEvents(exportSchedulerToXml(table("events.xml")));
    QStringList xmlSubjects;
    for (const XmlEvent& event : xml)
        xmlSubjects << event.value("Subject");
    // XML needs no apostrophe and has no cells to break, so the subjects must come back exactly,
    // the tabs and line breaks in them included.
    EXPECT_EQ(xmlSubjects, subjects);
}

// 100 000 events take 1 300 000 rows as blocks, more than a sheet's 1 048 576:
// the blocks go on in a second sheet, none of them parted, none left out.
TEST(ExportLargeWorkbook, ACalendarOfAnySizeGoesWholeIntoTheWorkbook) {
    constexpr int kEvents = 100000;
    sample::SampleStorage storage;
    sample::AddResource(storage, "WS07");
    storage.BeginUpdate();
    for (int index = 0; index < kEvents; ++index) {
        // The subject is the event's number, so the script can tell a lost, doubled or misplaced
        // event by comparing it with the header of its block.
        const QByteArray subject = QByteArray::number(index + 1);
        const double start = kExportMonday + index / 24.0;
        sample::AddSample(storage, {start, start + 1 / 48.0, subject.constData(), "WS07"});
    }
    storage.EndUpdate();
    // Two null dates stand for no limit, so all events are taken. The writer is called directly,
    // without a scheduler or a request.
    const ExportedEvents events(storage, NullDate, NullDate);
    QTemporaryDir folder;
    const QString path = folder.filePath("events.xlsx");
    WholeFileWriter file(path.toStdString());
    writeExcelExport(file, events, ExportLayout{});
    // The file has to be committed before the script opens it by its path.
    file.commit();

    // Per sheet: its name, its first and last header, and every row that
    // breaks the pattern of blocks (a header "Event n" with n counting on
    // over the sheets, the captions with the subject n among them, an empty
    // row).
    const char* script = R"(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheets, broken, number, line = [], [], 0, 0
for sheet in book.worksheets:
    headers = []
    for row in sheet.iter_rows(max_col=2, values_only=True):
        first, second = (tuple(row) + (None, None))[:2]
        if line == 0:
            number += 1
            headers.append(first)
            ok = first == "Event %d" % number
        elif line == 1:
            ok = first == "Subject" and second == str(number)
        elif line == 12:
            ok = first is None and second is None
        else:
            ok = first is not None
        if not ok and len(broken) < 5:
            broken.append([sheet.title, first, second])
        line = (line + 1) % 13
    line = 0
    sheets.append({"name": sheet.title, "first": headers[0], "last": headers[-1]})
print(json.dumps({"sheets": sheets, "events": number, "broken": broken}))
)";
    // The script keeps its place in the 13-row block in "line" and resets it at the end of each
    // sheet, where the last empty row may be missing. The event number is not reset, so the second
    // sheet must go on where the first stopped. It notes five broken rows at most, to keep a
    // failure readable.
    const QJsonObject read = pythonAnswer(script, path, 600000).object();
    EXPECT_EQ(read["events"].toInt(), kEvents);
    EXPECT_EQ(read["broken"].toArray(), QJsonArray()) << QJsonDocument(read).toJson().toStdString();
    const QJsonArray sheets = read["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2) << QJsonDocument(read).toJson().toStdString();
    // Whole blocks only: 1048576 / 13 gives 80659, which leaves nine rows unused because a block
    // needs thirteen. The second sheet starts with event 80660.
    const int firstSheetBlocks = 1048576 / 13;
    EXPECT_EQ(sheets[0]["name"].toString(), "Events");
    EXPECT_EQ(sheets[0]["first"].toString(), "Event 1");
    EXPECT_EQ(sheets[0]["last"].toString(), QString("Event %1").arg(firstSheetBlocks));
    EXPECT_EQ(sheets[1]["name"].toString(), "Events 2");
    EXPECT_EQ(sheets[1]["first"].toString(), QString("Event %1").arg(firstSheetBlocks + 1));
    EXPECT_EQ(sheets[1]["last"].toString(), QString("Event %1").arg(kEvents));
}

// Only a dot in the last part of the path starts an extension: "/tmp/a.b/x" gets ".txt" added, and
// the folder's name stays as it is. A closing dot counts as an empty extension, so "/tmp/x." does
// not end up with two dots.
TEST(ExportFileName, TheLastExtensionOfTheFileNameIsReplaced) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/tmp/x.dat", "/tmp/x.txt"},     {"/tmp/x", "/tmp/x.txt"},
                 {"/tmp/x.", "/tmp/x.txt"},        {"/tmp/x.tar.gz", "/tmp/x.tar.txt"},
                 {"/tmp/a.b/x", "/tmp/a.b/x.txt"}, {"x.txt", "x.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(c.chosen, "txt"), c.written) << c.chosen;
}

// Every kind of line break becomes a single "\n". Control characters other than tab and line
// break, U+FFFE, U+FFFF and halves of surrogate pairs are not allowed in XML and become U+FFFD,
// one for one. A whole pair, such as the emoji, stays.
TEST(ExportText, EveryFileParsesWhateverAnEventHolds) {
    const struct {
        QString text;
        QString clean;
    } cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {QString("tab\tstays") + QChar(0x01) + QChar(0x1F), QString("tab\tstays\uFFFD\uFFFD")},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF), "\uFFFD\uFFFD"},
        {QString(QChar(0xD800)) + "x" + QChar(0xDC00), "\uFFFDx\uFFFD"},
        {QString::fromUtf8("\xF0\x9F\x98\x80 ok"), QString::fromUtf8("\xF0\x9F\x98\x80 ok")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanExportText(c.text), c.clean) << c.text.toStdString();
    EXPECT_EQ(escapeMarkup("<a href='x'>&\"</a>"),
              "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
    EXPECT_EQ(numberedHeader("Event %d", 12), "Event 12");
    // Only "%d" is replaced. Passing the header to a printf function would read arguments that are
    // not there.
    EXPECT_EQ(numberedHeader("%s %n %x", 1), "%s %n %x") << "the header is never a format";
}

// The dates are written digit by digit; they read as Qt writes ISO dates,
// which is nothing for a year beyond four digits.
TEST(ExportText, DatesAreWrittenAsIsoDatesAndTimes) {
    using sample::Day;
    using sample::Time;
    // Dates count days from 1899-12-30, with the time as the fraction. 1439.6 minutes round up to
    // 1440 and so carry into the next day, and on a leap day 23:59 must not. Before day 0 the
    // count simply runs on: -1 + 0.5 is noon on 29 December. For the year 10000 the date part is
    // empty and the time remains.
    const struct {
        double dateTime;
        const char* forPeople;
        const char* forXml;
    } cases[] = {
        {Day(2024, 5, 13) + Time(9, 30), "2024-05-13 09:30", "2024-05-13T09:30:00"},
        {Day(2024, 2, 29) + Time(23, 59), "2024-02-29 23:59", "2024-02-29T23:59:00"},
        {Day(2024, 5, 13) + 1439.6 / 1440, "2024-05-14 00:00", "2024-05-14T00:00:00"},
        {0, "1899-12-30 00:00", "1899-12-30T00:00:00"},
        {-1 + Time(12), "1899-12-29 12:00", "1899-12-29T12:00:00"},
        {Day(1, 1, 1), "0001-01-01 00:00", "0001-01-01T00:00:00"},
        {Day(9999, 12, 31) + Time(23, 59), "9999-12-31 23:59", "9999-12-31T23:59:00"},
        {Day(10000, 1, 1) + Time(8), " 08:00", "T08:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatExportDateTime(c.dateTime), c.forPeople) << c.forPeople;
        EXPECT_EQ(formatXmlDateTime(c.dateTime), c.forXml) << c.forXml;
    }
}

// A text far longer than the pieces in which the writers gather the file,
// with characters of two and three bytes in UTF-8, reads back whole from every
// format.
TEST_F(ExportFormats, LongTextsReadBackWhole) {
    QString message;
    for (int line = 0; message.size() < 100000; ++line)
        message += QString::fromUtf8("Zeile %1: \u00fcber <&> \u20ac\n").arg(line);
    TSchedulerEvent* event =
        sample::NewEvent(storage_, {kExportMonday + 4 + sample::Time(8),
                                    kExportMonday + 4 + sample::Time(9), "Long"});
    event->SetMessage(toCodePage(message));
    event->Post();
    // The expected text is read back from the event and not taken from the message, since storing
    // it in the code page may change characters. The exports are measured against what the
    // calendar really holds.
    const QString stored = toQString(event->Message());
    ASSERT_GT(stored.size(), 100000);

    const std::vector<XmlEvent> events = readXmlEvents(exportSchedulerToXml(request("long.xml")));
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[7].value("Message"), stored);
    const QString text = fileText(exportSchedulerToText(request("long.txt"), {}));
    // A copy, because replace() changes the string in place and the HTML check below needs the
    // text as stored.
    QString continued = stored;
    // Each line break in the message is followed by four blanks, the last one too, and then come
    // the end of the field and the empty line that closes the block.
    EXPECT_TRUE(text.contains("Message: " + continued.replace('\n', "\n    ") + "\n\n"));
    const QString html = fileText(exportSchedulerToHtml(request("long.html")));
    EXPECT_TRUE(html.contains("<td>" + escapeMarkup(stored).replace('\n', "<br>") + "</td>"));
}

TEST_F(ExportFormats, AFailedWriteKeepsTheOldFile) {
    const QString old = folder_.filePath("events.xml");
    writeFileAtomically(old.toStdString(), "old");
    // Only the file is made read-only. Its folder can still be written, so an export that just put
    // a new file in its place would go through; it has to fail instead.
    QFile::setPermissions(old, QFile::ReadOwner);
    EXPECT_THROW(exportSchedulerToXml(request("events.xml")), FileError);
    EXPECT_EQ(fileText(old), "old");
}

TEST(ExportOnASmallDisk, AFullDiskKeepsTheOldFile) {
    SmallDisk disk(64 * 1024);
    // A machine that cannot provide such a disk skips the test with the reason, so a missing setup
    // does not look like a failed export.
    if (!disk.ready())
        GTEST_SKIP() << disk.why().toStdString();
    const QString old = disk.folder() + "/events.txt";
    // Written while there is still room, so the export later finds a complete file that it could
    // lose.
    writeFileAtomically(old.toStdString(), "old");
    sample::SampleStorage storage;
    FillExportCalendar(storage, "WS07", "Anna");
    // Long messages: more than the disk holds.
    for (int index = 0; index < storage.GetEventCount(); ++index)
        storage.GetEvent(index)->SetMessage(std::string(20000, 'm'));
    // Seven messages of 20000 characters make 140000 against the 65536 asked for above, so the
    // write has to fail part of the way through, not at its start.
    TScheduler scheduler;
    scheduler.SetStorage(&storage);
    SchedulerExport request;
    request.fileName = old;
    request.scheduler = &scheduler;
    request.extension = "txt";
    EXPECT_THROW(exportSchedulerToText(request, {}), FileError);
    // The old text must be there in full: a file cut short or emptied would mean that the export
    // had written over it in place.
    EXPECT_EQ(fileText(old), "old");
}

} // namespace
