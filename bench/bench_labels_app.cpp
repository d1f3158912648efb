// The start of the user program with a label file of none, 1 000 and 10 000
// labels: the main window loaded and the secondary windows created, as the
// program entry does. heap_MB is the heap the started program holds; the
// labels' share is its growth over the start without a label file. Run
// inside scripts/in-netns.sh, like every program that might open a socket.
#include "platform/scheduler/control/event_labels.h"
#include "shared-app/secondary_windows.h"
#include "tests/user-app/isolated_form.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using namespace kelmo;
using namespace kelmo::test;

double heapInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

// Labels as an office names them, with colours as numbers and as names.
void writeLabelFile(int labels) {
    QByteArray text;
    for (int i = 0; i < labels; ++i) {
        text +=
            "[Customer " + QByteArray::number(i) + " - Meyer & Sons]\r\nColor=" +
            (i % 10 == 0 ? QByteArray("clWindow") : QByteArray::number(i * 2654435 % 16777216)) +
            "\r\n";
    }
    QFile file("labels.ini");
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

void BM_StartWithLabels(benchmark::State& state) {
    const ProgramFolder folder;
    const int labels = static_cast<int>(state.range(0));
    if (labels > 0)
        writeLabelFile(labels);
    double heap = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        auto form = std::make_unique<IsolatedForm>();
        form->loaded();
        std::vector<std::unique_ptr<DialogForm>> windows =
            createSecondaryWindows(form->windowContext());
        state.PauseTiming();
        heap = heapInUse() - before;
        while (!windows.empty())
            windows.pop_back();
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EventLabels().AssignDefaults();
        state.ResumeTiming();
    }
    state.counters["heap_MB"] = heap / (1024 * 1024);
}

double best(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_StartWithLabels)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", best);

} // namespace
