// A changed occurrence of a series holds only what it changes; every export
// writes it as the calendar shows it, with its series' values in the rest,
// whether the whole calendar is exported or a range of days, and also after
// the calendar has been saved and loaded again.
#include "platform/export/scheduler_export.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "tests/support/export_files.h"
#include "tests/support/scheduler_sample.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

using sample::Day;
using sample::Time;

const double kMonday = Day(2024, 5, 13);

// A stand-up on Mondays, Wednesdays and Fridays from 6 May, its Wednesday
// 15 May moved to 10:00, its Friday 17 May renamed and busy, its Monday 20
// May deleted; the series' notes were changed after all of that.
void fillSeries(TCustomSchedulerStorage& storage) {
    sample::AddResource(storage, "WS07");
    TSchedulerEvent* series = sample::AddWeekly(storage,
                                                {kMonday - 7 + Time(9), kMonday - 7 + Time(9, 15),
                                                 "Stand-up", "WS07", 2, 1, false, "Room 1"},
                                                0b0101010);
    series->SetMessage("Agenda in the wiki");
    series->SetReminder(true);
    series->SetReminderMinutesBeforeStart(10);
    series->Post();

    TSchedulerEvent* moved = storage.CreateOccurrence(series, kMonday + 2, etCustom);
    moved->SetStart(kMonday + 2 + Time(10));
    moved->SetFinish(kMonday + 2 + Time(10, 15));
    moved->Post();
    TSchedulerEvent* renamed = storage.CreateOccurrence(series, kMonday + 4, etCustom);
    renamed->SetCaption("Stand-up with Anna");
    renamed->SetState(2);
    renamed->Post();
    storage.CreateOccurrence(series, kMonday + 7, etException)->Post();

    series->SetMessage("Agenda on the board");
    series->Post();
}

// The fields of one exported event, in their order, the dates as "yyyy-MM-dd hh:mm".
using Row = QStringList;

Row standUp(const char* subject, const char* start, const char* finish, const char* showTimeAs) {
    return {subject,
            "Room 1",
            start,
            finish,
            "No",
            showTimeAs,
            "Business",
            "10 minutes",
            "WS07",
            "",
            "Agenda on the board"};
}

const Row kMoved = standUp("Stand-up", "2024-05-15 10:00", "2024-05-15 10:15", "Tentative");
const Row kRenamed = standUp("Stand-up with Anna", "2024-05-17 09:00", "2024-05-17 09:15", "Busy");

// The row with its dates as XML and workbooks hold them written to the minute.
Row toTheMinute(Row row) {
    for (const ExportField field : {ExportField::Start, ExportField::Finish})
        row[int(field)] = row[int(field)].replace('T', ' ').left(16);
    return row;
}

std::string shown(const QList<Row>& rows) {
    std::string text;
    for (const Row& row : rows)
        text += row.join('|').toStdString() + "\n";
    return text;
}

struct Format {
    const char* extension;
    // The rows of the file written as a table, its captions left out.
    std::function<QList<Row>(const SchedulerExport&)> rows;
};

const Format kFormats[] = {
    {"txt",
     [](const SchedulerExport& request) {
         return readTabSeparatedRows(exportSchedulerToText(request, {})).mid(1);
     }},
    {"html",
     [](const SchedulerExport& request) {
         return readHtmlTableRows(exportSchedulerToHtml(request)).mid(1);
     }},
    {"xml",
     [](const SchedulerExport& request) {
         QList<Row> rows;
         for (const XmlEvent& event : readXmlEvents(exportSchedulerToXml(request))) {
             Row row;
             for (const ExportFieldName& name : exportFieldNames())
                 row << event.value(name.element);
             rows << toTheMinute(row);
         }
         return rows;
     }},
    {"xlsx",
     [](const SchedulerExport& request) {
         const QJsonArray cells = readXlsxRows(*exportSchedulerToExcel(request));
         QList<Row> rows;
         for (int line = 1; line < cells.size(); ++line) {
             Row row;
             for (int column = 0; column < kExportFieldCount; ++column)
                 row << cellText(cells, line, column);
             rows << toTheMinute(row);
         }
         return rows;
     }},
};

class ExportChangedOccurrences : public testing::Test {
protected:
    void SetUp() override {
        fillSeries(storage_);
        scheduler_.SetStorage(&storage_);
    }

    // Every format, of every date and of the two weeks from 13 May: the
    // changed occurrences as the calendar shows them, the deleted one nowhere.
    void expectEveryExportShowsTheSeriesValues() {
        const struct {
            const char* name;
            double start;
            double finish;
            int rows;
        } ranges[] = {
            {"every date", NullDate, NullDate, 3}, // the series and its two changes
            {"two weeks", kMonday, kMonday + 11 + Time(23, 59), 5},
        };
        for (const Format& format : kFormats) {
            for (const auto& range : ranges) {
                SCOPED_TRACE(std::string(format.extension) + ", " + range.name);
                SchedulerExport request;
                request.fileName = folder_.filePath(QString("events.") + format.extension);
                request.scheduler = &scheduler_;
                request.extension = format.extension;
                request.asTable = true;
                request.start = range.start;
                request.finish = range.finish;
                const QList<Row> rows = format.rows(request);
                EXPECT_EQ(rows.size(), range.rows);
                EXPECT_TRUE(rows.contains(kMoved)) << shown(rows);
                EXPECT_TRUE(rows.contains(kRenamed)) << shown(rows);
                for (const Row& row : rows)
                    EXPECT_NE(row.value(int(ExportField::Start)), "2024-05-20 09:00");
            }
        }
    }

    QTemporaryDir folder_;
    sample::SampleStorage storage_;
    sample::SampleStorage loaded_;
    TScheduler scheduler_;
};

TEST_F(ExportChangedOccurrences, EveryExportShowsWhatTheSeriesLendsThem) {
    expectEveryExportShowsTheSeriesValues();
}

TEST_F(ExportChangedOccurrences, SoDoesACalendarSavedAndLoadedAgain) {
    sample::AddResource(loaded_, "WS07");
    loaded_.SetBinaryData(storage_.GetBinaryData());
    scheduler_.SetStorage(&loaded_);
    expectEveryExportShowsTheSeriesValues();
}

} // namespace
