// Laying out and painting the scheduler's views with 2 000 events in view,
// into an image of a full-screen control: a repaint must stay well inside one
// frame (16 ms). And printing a month of daily pages with as many events into
// a PDF file.
#include "platform/printing/component_printer.h"
#include "platform/printing/scheduler_report_link.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "tests/support/scheduler_sample.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <random>

namespace {

using namespace kelmo;

// count events spread over days [first, first + days), seeded.
void Fill(TCustomSchedulerStorage& storage, int first, int days, int count) {
    std::mt19937 random(42);
    storage.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        const int day = static_cast<int>(random() % days);
        sample::SampleEvent fields{};
        const bool allDay = random() % 10 == 0;
        if (allDay) {
            fields.start = first + day;
            fields.finish = fields.start + 1 + random() % 3;
            fields.allDay = true;
        } else {
            fields.start = first + day + sample::Time(7 + random() % 12, (random() % 4) * 15);
            fields.finish = fields.start + (30 + (random() % 6) * 15) / 1440.0;
        }
        fields.caption = i % 3 ? "Customer visit" : "Budget review with the team";
        fields.resource = i % 2 ? "Anna" : "Boris";
        fields.label = static_cast<int>(random() % 11);
        fields.state = static_cast<int>(random() % 4);
        sample::AddSample(storage, fields);
    }
    storage.EndUpdate();
}

// A full-screen control showing a view, with 2 000 events spread over the
// days it shows (whatever day the locale begins its weeks with).
struct Setup {
    sample::SampleStorage storage;
    TScheduler scheduler;
    explicit Setup(const std::function<void(TScheduler&)>& showView) {
        scheduler.resize(1280, 820);
        sample::AddResource(storage, "Anna");
        sample::AddResource(storage, "Boris");
        scheduler.SetStorage(&storage);
        scheduler.SetGroupingKind(gkNone);
        scheduler.show();
        showView(scheduler);
        const std::vector<int>& days = scheduler.CurrentView()->days();
        Fill(storage, days.front(), static_cast<int>(days.size()), 2000);
    }
};

void Repaint(benchmark::State& state, TScheduler& scheduler) {
    SchedulerView* view = scheduler.CurrentView();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view->relayout();
        QPainter painter(&image);
        view->render(painter);
    }
    state.counters["events"] = scheduler.Events().count();
    state.counters["placed"] = static_cast<double>(view->eventRects().size());
}

const int kTuesday = static_cast<int>(sample::Day(2024, 5, 14));

void ShowMonth(TScheduler& scheduler) {
    scheduler.GoToDate(kTuesday, gdmMonth);
}

void BM_MonthView(benchmark::State& state) {
    Setup setup(ShowMonth);
    Repaint(state, setup.scheduler);
}

void BM_WeekView(benchmark::State& state) {
    Setup setup([](TScheduler& scheduler) {
        scheduler.SetWeekViewActive(wdlTwoColumns);
        scheduler.GoToDate(kTuesday, gdmWeek);
    });
    Repaint(state, setup.scheduler);
}

void BM_DayViewOfAWeek(benchmark::State& state) {
    Setup setup([](TScheduler& scheduler) {
        // All seven days of the week in the day view: a work week of seven work days.
        scheduler.SetWorkDays(0x7F);
        scheduler.GoToDate(kTuesday, gdmWorkWeek);
    });
    Repaint(state, setup.scheduler);
}

// Reading the copies of the month from the store after a change.
void BM_MonthRebuild(benchmark::State& state) {
    Setup setup(ShowMonth);
    for (auto _ : state)
        setup.scheduler.Events().rebuild();
    state.counters["events"] = setup.scheduler.Events().count();
}

// The daily report of the 31 days of May 2024 on A4, from reading the
// events to the finished PDF file.
void BM_MonthOfDailyPagesToPdf(benchmark::State& state) {
    sample::SampleStorage storage;
    sample::AddResource(storage, "Anna");
    sample::AddResource(storage, "Boris");
    const int first = static_cast<int>(sample::Day(2024, 5, 1));
    Fill(storage, first, 31, 2000);
    TScheduler scheduler;
    scheduler.SetStorage(&storage);
    std::set<int> month;
    for (int day = first; day < first + 31; ++day)
        month.insert(day);
    scheduler.DateNavigator()->setSelection(month);
    emit scheduler.DateNavigator()->selectionChanged();
    const SchedulerReportLink link("ComponentPrinter1Link1", &scheduler, "Designer", {});
    QTemporaryDir folder;
    const QString file = folder.filePath("month.pdf");
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(file);
        printer.setFullPage(true);
        printer.setPageSize(link.settings.pageSize());
        const auto report = link.generate(link.settings.paperPoints());
        pages = report->pageCount();
        printReportPages(printer, *report, 0, pages - 1);
    }
    state.counters["pages"] = pages;
    state.counters["events"] = storage.GetEventCount();
    state.counters["KiB"] = static_cast<double>(QFileInfo(file).size()) / 1024;
}

BENCHMARK(BM_MonthView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeekView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayViewOfAWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthOfDailyPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace
