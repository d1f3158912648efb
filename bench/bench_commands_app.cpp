// The commands that change the whole own calendar: "Events Older Than..."
// deleting 50 000 of 100 000 events, and "Rename..." moving 100 000 events
// to the new name, half of them shared with another user.
#include "calendar-store/core/event.h"
#include "dialogs/form9_deleting_old_events.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/resource_rename.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelmo;

constexpr int kEvents = 100000;
// Day number that event starts count from; at 0.01 day apart, the 100 000 events fill 1000 days,
// 100 to a day.
constexpr double kFirstDay = 45000;

std::unique_ptr<TSchedulerStorage> calendarOfEvents() {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        AddNamedResource(*store, "WS07");
        AddNamedResource(*store, "Anna");
        for (int index = 0; index < kEvents; ++index) {
            TSchedulerEvent* event = store->createEvent();
            const double start = kFirstDay + index * 0.01;
            event->SetStart(start);
            event->SetFinish(start + 0.005);
            // Even events belong to WS07 alone and odd ones to WS07 and Anna, so a rename of WS07
            // meets both a single value and an array.
            if (index % 2 == 0)
                event->SetResourceID(Variant("WS07"));
            else
                event->SetResourceID(Variant::Array({Variant("WS07"), Variant("Anna")}));
        }
        store->PostEvents();
    });
    return store;
}

void EventsOlderThanHalf(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSchedulerStorage> store = calendarOfEvents();
        state.ResumeTiming();
        // The limit is 45000 + 500 = 45500. Event 49 999 runs from 45499.99 to 45499.995 and lies
        // before it, event 50 000 starts right on it, so exactly half must go.
        const int deleted =
            TForm9::deleteSingleEventsBefore(*store, kFirstDay + kEvents * 0.01 / 2);
        benchmark::DoNotOptimize(deleted);
        if (deleted != kEvents / 2 || store->GetEventCount() != kEvents / 2)
            state.SkipWithError("not half of the events deleted");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EventsOlderThanHalf)->Unit(benchmark::kMillisecond)->Iterations(3);

void RenameOverAllEvents(benchmark::State& state) {
    std::unique_ptr<TSchedulerStorage> store = calendarOfEvents();
    bool even = true;
    for (auto _ : state) {
        // The calendar is built once and its name flips each run, WS07 to Ivan and back. Without
        // the flip, the second run would look for a name that the first had already replaced.
        renameResource(*store, even ? "WS07" : "Ivan", even ? "Ivan" : "WS07",
                       EventsWithoutResource::JoinNewName);
        even = !even;
    }
}
BENCHMARK(RenameOverAllEvents)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

