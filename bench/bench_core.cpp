// Speed of the calendar store's core: making and posting many events in one
// update bracket, and listing one week of a large calendar.
#include "calendar-store/core/custom_fields.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/storage.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace kelmo;

// A clock that stands at 09:00 of day 45000 with no time zone offset, so results don't depend on
// when or where the benchmark runs. The storage is given its address, so the clock must outlive
// the storage.
struct FixedClock : ISchedulerClock {
    double Now() const override { return 45000.375; }
    int TimeZoneBiasMinutes() const override { return 0; }
};

constexpr int kEvents = 100000;
constexpr double kFirstDay = 45000; // 2023-03-15
constexpr int kDays = 3650;         // ten years: about 27 events a day

// Plain events of 30 to 120 minutes between 08:00 and 18:00, spread evenly.
void FillCalendar(TCustomSchedulerStorage& storage, int count) {
    storage.BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TSchedulerEvent* event = storage.createEvent();
        // 7919 and 3650 have no common factor, so any 3650 consecutive events fall on 3650
        // different days; event 1 lands on day 619. The long long product keeps counts above some
        // 271 000 from overflowing int.
        const double day = kFirstDay + (i * 7919LL) % kDays;
        // Event 7 starts at 15:00 plus 45 minutes, and with its length of 30 + 90 minutes ends at
        // 17:45.
        const double start = day + (8 + (i % 10)) / 24.0 + (i % 4) * 15 / 1440.0;
        event->BeginEditing();
        event->SetCaption("Meeting " + std::to_string(i));
        event->SetLocation("Room " + std::to_string(i % 12));
        event->SetStart(start);
        event->SetFinish(start + (30 + (i % 4) * 30) / 1440.0);
        event->SetResourceID(Variant("User" + std::to_string(i % 8)));
        event->EndEditing();
    }
    storage.EndUpdate();
}

void BM_CreateAndPost100k(benchmark::State& state) {
    FixedClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run fills a new, empty storage; making it, declaring its fields and freeing it stay
        // outside the measured time.
        auto storage = std::make_unique<TSchedulerStorage>(&clock);
        DeclareProgramCustomFields(*storage);
        state.ResumeTiming();
        FillCalendar(*storage, kEvents);
        benchmark::DoNotOptimize(storage->GetEventCount());
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_CreateAndPost100k)->Unit(benchmark::kMillisecond);

void BM_GetEventsOneWeekOf100k(benchmark::State& state) {
    FixedClock clock;
    TSchedulerStorage storage(&clock);
    DeclareProgramCustomFields(storage);
    FillCalendar(storage, kEvents);
    TSchedulerFilteredEventList list;
    // The same week every run, days 700 to 706 of the calendar. Each day holds 27 or 28 events, so
    // the span covers 189 to 196 of them.
    double weekStart = kFirstDay + 700;
    std::size_t copies = 0;
    for (auto _ : state) {
        storage.GetEvents(list, weekStart, weekStart + 7);
        copies += list.GetCount();
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.counters["copies"] = static_cast<double>(copies) / state.iterations();
}
BENCHMARK(BM_GetEventsOneWeekOf100k)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
