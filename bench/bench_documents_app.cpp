// Emptying a calendar of 100 000 events: "All Events" deletes every event and
// keeps the resources, "New" empties the calendar and gives it back its own
// resource. A tenth of the events are weekly series with a deleted and a
// moved occurrence.
#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "shared-app/calendar/calendar_store.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kelmo;

constexpr int kEvents = 100000;
// Exceptions are events of their own in the store's count, so a series uses up three of the 100
// 000.
constexpr int kEventsPerSeries = 3; // the pattern and its two exceptions
constexpr double kFirstMonday = 45418;

// Ten Mondays from 09:00 to 10:00, the second deleted and the third moved to 11:00. The date
// passed must be a Monday, because the weekday mask names only that day and the exceptions are
// placed 7 and 14 days after it.
void addSeries(TSchedulerStorage& store, double monday) {
    TSchedulerEvent* pattern = store.createEvent();
    pattern->SetStart(monday + 9.0 / 24);
    pattern->SetFinish(monday + 10.0 / 24);
    pattern->SetResourceID(Variant("WS07"));
    pattern->SetEventType(etPattern);
    TSchedulerEventRecurrenceInfo& info = pattern->RecurrenceInfo();
    info.SetRecurrence(reWeekly);
    info.SetPeriodicity(1);
    info.SetOccurDays(1u << 1); // Monday
    info.SetCount(10);
    // The pattern is complete and posted before occurrences are created from it.
    pattern->Post();
    store.CreateOccurrence(pattern, monday + 7, etException)->Post();
    TSchedulerEvent* moved = store.CreateOccurrence(pattern, monday + 14, etCustom);
    moved->MoveTo(monday + 14 + 11.0 / 24);
    moved->Post();
}

std::unique_ptr<TSchedulerStorage> calendarOfEvents() {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    InUpdate(*store, [&] {
        AddNamedResource(*store, "WS07");
        AddNamedResource(*store, "Anna");
        int made = 0;
        // The index counts loop steps and made counts events: eight steps give one series and
        // seven single events, ten events in all, so 80 000 steps make the 100 000.
        for (int index = 0; made < kEvents; ++index) {
            const double day = kFirstMonday + 7 * (index % 500);
            // The second condition keeps a series from overshooting kEvents if fewer than three
            // events are still wanted; emptyCalendars checks for the exact number.
            if (index % 8 == 0 && made + kEventsPerSeries <= kEvents) {
                addSeries(*store, day);
                made += kEventsPerSeries;
                continue;
            }
            TSchedulerEvent* event = store->createEvent();
            event->SetStart(day + (index % 40) * 0.01);
            event->SetFinish(day + (index % 40) * 0.01 + 0.005);
            event->SetResourceID(Variant(index % 2 ? "WS07" : "Anna"));
            event->Post();
            ++made;
        }
    });
    return store;
}

// Each run empties a calendar made before it; making and freeing it is not timed.
template <typename Empty> void emptyCalendars(benchmark::State& state, Empty empty) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSchedulerStorage> store = calendarOfEvents();
        // Checked while the clock is paused. A calendar of another size would make the times
        // incomparable, so the run is reported as an error.
        if (store->GetEventCount() != kEvents)
            state.SkipWithError("the calendar is not made of the events planned");
        state.ResumeTiming();
        empty(*store);
        if (store->GetEventCount() != 0)
            state.SkipWithError("events are left");
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

void AllEvents(benchmark::State& state) {
    // The lambda captures state so that it can report its own check: WS07 and Anna must both
    // survive the deletion of the events.
    emptyCalendars(state, [&](TSchedulerStorage& store) {
        store.Clear();
        if (store.GetResourceCount() != 2)
            state.SkipWithError("the resources did not stay");
    });
}
BENCHMARK(AllEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

void NewCalendar(benchmark::State& state) {
    emptyCalendars(state, [&](TSchedulerStorage& store) {
        ClearCalendar(store);
        InUpdate(store, [&] { AddNamedResource(store, "WS07"); });
        // A count of one shows that Anna and the former WS07 went with the events; had either
        // stayed, adding WS07 again would not leave a single resource.
        if (store.GetResourceCount() != 1)
            state.SkipWithError("the own resource is not the only one");
    });
}
BENCHMARK(NewCalendar)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
