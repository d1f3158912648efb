// Reminder refresh over a large calendar, and the conflict check with the
// free-time search that the editor and the views run for one new event.
#include "calendar-store/conflicts/conflicts_info.h"
#include "calendar-store/conflicts/free_time.h"
#include "calendar-store/core/control_event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/reminders/reminders.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace kelmo {
namespace {

constexpr double kNow = 45422.0 + 9.0 / 24; // 2024-05-10 09:00
constexpr double kHour = 1.0 / 24;

struct BenchClock : ISchedulerClock {
    double Now() const override { return kNow; }
    int TimeZoneBiasMinutes() const override { return 0; }
};

// Every day from the pattern's start, as the store's calculator does for a
// daily pattern.
struct DailyCalculator : IOccurrenceCalculator {
    double start, duration, rangeStart, rangeFinish;
    int index = -1;
    DailyCalculator(const TSchedulerEvent& e, double from, double to)
        : start(e.Start()), duration(e.Finish() - e.Start()), rangeStart(from), rangeFinish(to) {
        if (rangeStart > start)
            index = static_cast<int>(std::trunc(rangeStart) - std::trunc(start)) - 1;
    }
    bool GetNextOccurrence() override {
        ++index;
        return std::trunc(OccurrenceStart()) <= rangeFinish;
    }
    double OccurrenceStart() const override { return start + index; }
    double OccurrenceFinish() const override { return OccurrenceStart() + duration; }
    int OccurrenceIndex() const override { return index; }
};

class BenchStorage : public TSchedulerStorage {
public:
    explicit BenchStorage(const ISchedulerClock* clock) : TSchedulerStorage(clock) {}
    std::unique_ptr<IOccurrenceCalculator> CreateOccurrenceCalculator(const TSchedulerEvent& e,
                                                                      double from, double to,
                                                                      bool) const override {
        return std::make_unique<DailyCalculator>(e, from, to);
    }
};

const BenchClock kClock;

// count events of one hour, spread over a year before and a year after now,
// a few hours apart, for resources "R0".."R4". Future events remind; of the
// past ones every thousandth was never dismissed. Daily patterns that began a
// month ago remind every day.
std::unique_ptr<BenchStorage> MakeCalendar(int count, int patterns) {
    const Variant resources[] = {Variant("R0"), Variant("R1"), Variant("R2"), Variant("R3"),
                                 Variant("R4")};
    auto storage = std::make_unique<BenchStorage>(&kClock);
    storage->Reminders().SetActive(false);
    // One bracket, each event posted as it is made: the store refreshes once.
    storage->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TSchedulerEvent* event = storage->createEvent();
        const double start = std::trunc(kNow - 365 + 730.0 * i / count) + (8 + i % 9) * kHour;
        event->SetCaption("Event");
        event->SetStart(start);
        event->SetFinish(start + kHour);
        event->SetResourceID(resources[i % 5]);
        event->SetReminder(start > kNow || i % 1000 == 0);
        event->Post();
    }
    for (int i = 0; i < patterns; ++i) {
        TSchedulerEvent* pattern = storage->createEvent();
        const double start = std::trunc(kNow) - 30 + (7 + i % 12) * kHour;
        pattern->SetCaption("Daily");
        pattern->SetStart(start);
        pattern->SetFinish(start + 0.5 * kHour);
        pattern->SetEventType(etPattern);
        pattern->SetReminder(true);
        pattern->RecurrenceInfo().SetDismissDate(std::trunc(kNow) - 2);
        pattern->Post();
    }
    storage->EndUpdate();
    return storage;
}

void BM_ReminderRefresh_100000Events(benchmark::State& state) {
    auto storage = MakeCalendar(100000, 200);
    TSchedulerReminders& reminders = storage->Reminders();
    reminders.SetUseReminderWindow(false);
    reminders.SetActive(true);
    for (auto _ : state) {
        reminders.Refresh();
        benchmark::DoNotOptimize(reminders.Count());
    }
    state.counters["cached"] = reminders.EventsCache().GetCount();
    state.counters["reminders"] = reminders.Count();
}
BENCHMARK(BM_ReminderRefresh_100000Events)->Unit(benchmark::kMillisecond);

void BM_ConflictAndFreeTime_10000Events(benchmark::State& state) {
    auto storage = MakeCalendar(10000, 0);
    // A new event of R1 over the first event of R1 a week from now.
    double start = 0;
    for (int i = 0; i < storage->GetEventCount() && start == 0; ++i) {
        const TSchedulerEvent* busy = storage->GetEvent(i);
        if (busy->Start() > kNow + 7 && busy->IsSharedWithResource(Variant("R1")))
            start = busy->Start() + 0.5 * kHour;
    }
    // The view's brand-new copy, not yet in the store.
    TSchedulerControlEvent event(storage.get());
    event.SetStart(start);
    event.SetFinish(start + 2 * kHour);
    event.SetResourceID(Variant("R1"));
    bool conflicts = false, found = false;
    for (auto _ : state) {
        conflicts = kelmo::Conflicts(event, false);
        double freeStart = 0, freeFinish = 0;
        found = FindAvailableTime(*storage, event, false, freeStart, freeFinish);
        benchmark::DoNotOptimize(freeStart);
    }
    state.counters["conflicts"] = conflicts;
    state.counters["found"] = found;
}
BENCHMARK(BM_ConflictAndFreeTime_10000Events)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelmo

BENCHMARK_MAIN();
