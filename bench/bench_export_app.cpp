// Exporting a calendar of 10 000 events (a few hundred of them weekly series)
// to each format, the whole file written and renamed into place as the
// commands do.
#include "platform/export/scheduler_export.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "tests/support/scheduler_sample.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <random>

namespace {

using namespace kelmo;

constexpr int kEvents = 10000;

void Fill(TCustomSchedulerStorage& storage) {
    std::mt19937 random(7);
    const double first = sample::Day(2024, 1, 1);
    sample::AddResource(storage, "Anna");
    sample::AddResource(storage, "Boris");
    const std::string message = "Bring the figures of the last quarter.\nRoom booked by Anna.";
    storage.BeginUpdate();
    for (int i = 0; i < kEvents; ++i) {
        const double start =
            first + random() % 365 + sample::Time(7 + random() % 11, 15 * (random() % 4));
        sample::SampleEvent fields{start,
                                   start + (30 + 15 * (random() % 6)) / 1440.0,
                                   i % 3 ? "Customer visit & <review>" : "Budget review",
                                   i % 2 ? "Anna" : "Boris",
                                   static_cast<int>(random() % 11),
                                   static_cast<int>(random() % 4),
                                   false,
                                   "Room 2"};
        TSchedulerEvent* event = i % 40 == 0
                                     ? sample::AddWeekly(storage, fields, 1 << (1 + random() % 5))
                                     : sample::AddSample(storage, fields);
        if (i % 5 == 0)
            event->SetMessage(message);
    }
    storage.EndUpdate();
}

struct Setup {
    sample::SampleStorage storage;
    TScheduler scheduler;
    QTemporaryDir folder;
    Setup() {
        Fill(storage);
        scheduler.SetStorage(&storage);
    }
    SchedulerExport request(const char* extension) {
        SchedulerExport request;
        request.fileName = folder.filePath("events");
        request.scheduler = &scheduler;
        request.extension = extension;
        return request;
    }
};

Setup& setup() {
    static Setup shared;
    return shared;
}

void Run(benchmark::State& state, const char* extension,
         const std::function<QString(const SchedulerExport&)>& exportTo) {
    const SchedulerExport request = setup().request(extension);
    QString file;
    for (auto _ : state)
        file = exportTo(request);
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["file_KiB"] = static_cast<double>(QFileInfo(file).size()) / 1024;
}

void BM_ExportToExcel(benchmark::State& state) {
    Run(state, "xlsx", [](const SchedulerExport& r) { return *exportSchedulerToExcel(r); });
}
void BM_ExportToText(benchmark::State& state) {
    Run(state, "txt", [](const SchedulerExport& r) { return exportSchedulerToText(r, {}); });
}
void BM_ExportToHtml(benchmark::State& state) {
    Run(state, "html", exportSchedulerToHtml);
}
void BM_ExportToXml(benchmark::State& state) {
    Run(state, "xml", exportSchedulerToXml);
}

BENCHMARK(BM_ExportToExcel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportToXml)->Unit(benchmark::kMillisecond);

} // namespace
