// Exporting a calendar of 10 000 and of 100 000 events to each format, the
// whole file written and renamed into place as the commands do. The events
// are an office's: three people, captions, locations, shared events, notes,
// reminders, and 30 % of them weekly or monthly series, each with a moved
// and a deleted occurrence. The time of 100 000 events should be about ten
// times that of 10 000: run with --benchmark_repetitions=5 and compare the
// "min" rows (best of five).
#include "calendar-store/core/occurrences.h"
#include "calendar-store/core/recurrence_info_data.h"
#include "platform/export/scheduler_export.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "tests/support/scheduler_sample.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

using namespace kelmo;

// Fixes the density, so a larger calendar is longer and not fuller: 10 000 events cover 333 days,
// 100 000 cover 3333.
constexpr int kEventsPerDay = 30;
const char* const kPeople[] = {"Anna", "Boris", "Clara"};
// Some captions hold ampersands, angle brackets and quotes, characters with a meaning of their own
// in HTML and XML.
const char* const kCaptions[] = {"Customer visit & <review>",
                                 "Budget review",
                                 "Call with supplier",
                                 "Interview: junior accountant",
                                 "Workshop: new invoicing",
                                 "Project status",
                                 "Contract review \"Meyer & Sons\"",
                                 "Stand-up",
                                 "Team meeting",
                                 "Dentist"};
const char* const kLocations[] = {"Room 1", "Room 2", "Big room", "Meyer office", "", "Hall B"};
const std::string kMessage =
    "Bring the figures of the last quarter.\nRoom booked by Anna; coffee for six.";

// A weekly series on the start's weekday and one more day, or a monthly one
// on the start's day of the month; some end after 26 times.
TSchedulerEvent* addSeries(TCustomSchedulerStorage& storage, const sample::SampleEvent& fields,
                           std::mt19937& random) {
    TSchedulerEvent* event = sample::NewEvent(storage, fields);
    event->SetEventType(etPattern);
    TSchedulerEventRecurrenceInfo& info = event->RecurrenceInfo();
    const int day = static_cast<int>(fields.start);
    if (random() % 2) {
        // Day 45292, 1 January 2024, gives 45298 % 7 = 1, a Monday.
        const int weekday = (day + 6) % 7; // 1899-12-30 was a Saturday; Sunday is 0
        info.SetRecurrence(reWeekly);
        // One bit per weekday, with Sunday as bit 0. The second day is drawn from Monday to Friday
        // and may equal the first, which leaves a series with one day a week.
        info.SetOccurDays(static_cast<std::uint8_t>(1 << weekday | 1 << (1 + random() % 5)));
    } else {
        info.SetRecurrence(reMonthly);
        info.SetDayType(dtDay);
        info.SetDayNumber(QDate(1899, 12, 30).addDays(day).day());
    }
    info.SetPeriodicity(1);
    // One series in three, on average, gets the count 26; the others get -1 and have no end.
    info.SetCount(random() % 3 ? -1 : 26);
    event->Post();
    return event;
}

// The series' occurrences of its second and third month: one moved by an
// hour, one deleted.
void addExceptions(TCustomSchedulerStorage& storage, TSchedulerEvent* series) {
    // The window runs from 31 to 92 days after the first start. A monthly series begun on 10 April
    // is searched from 11 May to 11 July and yields 10 June, which is moved, and 10 July, which is
    // deleted.
    const auto calculator = storage.CreateOccurrenceCalculator(*series, series->Start() + 31,
                                                               series->Start() + 92, false);
    std::vector<double> days;
    while (calculator->GetNextOccurrence())
        days.push_back(std::floor(calculator->OccurrenceStart()));
    // With fewer than two days found, the moved and the deleted occurrence would be the same one,
    // so the series stays without exceptions.
    if (days.size() < 2)
        return;
    TSchedulerEvent* moved = storage.CreateOccurrence(series, days.front(), etCustom);
    moved->MoveTo(moved->Start() + 1.0 / 24);
    moved->Post();
    storage.CreateOccurrence(series, days.back(), etException)->Post();
}

void fill(TCustomSchedulerStorage& storage, int events) {
    // The fixed seed gives the same sequence of draws in every process, so runs of the same build
    // can be compared.
    std::mt19937 random(7);
    const double first = sample::Day(2024, 1, 1);
    // Used as a divisor below, so the calendar needs at least kEventsPerDay events.
    const int days = events / kEventsPerDay;
    for (const char* person : kPeople)
        sample::AddResource(storage, person);
    storage.BeginUpdate();
    std::vector<TSchedulerEvent*> series;
    for (int i = 0; i < events; ++i) {
        const double start =
            first + random() % days + sample::Time(7 + random() % 11, 15 * (random() % 4));
        const sample::SampleEvent fields{start,
                                         start + (30 + 15 * (random() % 6)) / 1440.0,
                                         kCaptions[random() % std::size(kCaptions)],
                                         kPeople[random() % std::size(kPeople)],
                                         static_cast<int>(random() % 11),
                                         static_cast<int>(random() % 4),
                                         false,
                                         kLocations[random() % std::size(kLocations)]};
        TSchedulerEvent* event = nullptr;
        if (random() % 10 < 3) {
            event = addSeries(storage, fields, random);
            series.push_back(event);
        } else {
            event = sample::AddSample(storage, fields);
        }
        // Replaces the single person by two neighbours in kPeople, who always differ: event 8 gets
        // Clara and Anna.
        if (i % 4 == 0)
            event->SetResourceID(Variant::Array({Variant(std::string(kPeople[i % 3])),
                                                 Variant(std::string(kPeople[(i + 1) % 3]))}));
        if (i % 5 == 0)
            event->SetMessage(kMessage);
        if (i % 7 == 0) {
            event->SetReminder(true);
            event->SetReminderMinutesBeforeStart(15);
        }
    }
    storage.EndUpdate();
    // Exceptions wait for a second bracket, when each pattern already has its final resource,
    // message and reminder. They come on top of the requested number: 3000 series add up to 6000
    // events to a calendar of 10 000.
    storage.BeginUpdate();
    for (TSchedulerEvent* pattern : series)
        addExceptions(storage, pattern);
    storage.EndUpdate();
}

// The scheduler keeps working on the storage it is given here. The storage is declared first and
// so destroyed last, which keeps it alive as long as the scheduler.
struct Setup {
    sample::SampleStorage storage;
    TScheduler scheduler;
    QTemporaryDir folder;
    explicit Setup(int events) {
        fill(storage, events);
        scheduler.SetStorage(&storage);
    }
    // The request points to this object's scheduler and names a file in its temporary folder, so
    // it must not outlive the Setup.
    SchedulerExport request(const char* extension) {
        SchedulerExport request;
        request.fileName = folder.filePath("events");
        request.scheduler = &scheduler;
        request.extension = extension;
        return request;
    }
};

// Builds a calendar the first time its size is asked for and keeps it until the program ends, so
// all formats export the same events and fill runs once per size.
Setup& setup(int events) {
    static std::map<int, std::unique_ptr<Setup>> calendars;
    std::unique_ptr<Setup>& calendar = calendars[events];
    if (!calendar)
        calendar = std::make_unique<Setup>(events);
    return *calendar;
}

void run(benchmark::State& state, const char* extension,
         const std::function<QString(const SchedulerExport&)>& exportTo) {
    const int events = static_cast<int>(state.range(0));
    // Fetched before the loop, which keeps building the calendar out of the measured time.
    const SchedulerExport request = setup(events).request(extension);
    QString file;
    for (auto _ : state)
        file = exportTo(request);
    // Counts the events asked for, without the added exceptions. If time grows in step with size,
    // this rate stays about the same for 10 000 and 100 000 events.
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["file_KiB"] = static_cast<double>(QFileInfo(file).size()) / 1024;
}

void BM_ExportToExcel(benchmark::State& state) {
    run(state, "xlsx", [](const SchedulerExport& r) { return *exportSchedulerToExcel(r); });
}
void BM_ExportToText(benchmark::State& state) {
    run(state, "txt", [](const SchedulerExport& r) { return exportSchedulerToText(r, {}); });
}
void BM_ExportToTextTable(benchmark::State& state) {
    // Takes the request by value, since run passes a const one and the table flag has to be set on
    // a copy.
    run(state, "txt", [](SchedulerExport r) {
        r.asTable = true;
        return exportSchedulerToText(r, {});
    });
}
void BM_ExportToHtml(benchmark::State& state) {
    run(state, "html", exportSchedulerToHtml);
}
void BM_ExportToXml(benchmark::State& state) {
    run(state, "xml", exportSchedulerToXml);
}

// Receives one time per repetition and returns the smallest, the run least disturbed by other work
// on the machine.
double best(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

// The workbook's rows end before 100 000 events in blocks.
BENCHMARK(BM_ExportToExcel)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);
BENCHMARK(BM_ExportToText)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);
BENCHMARK(BM_ExportToTextTable)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);
BENCHMARK(BM_ExportToHtml)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);
BENCHMARK(BM_ExportToXml)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);

} // namespace
