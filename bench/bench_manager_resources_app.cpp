// Deleting a user's row of the manager's resources table in a group calendar
// of 100 000 events of ten users: a fifth of the events shared with a second
// user, a twentieth weekly series with a deleted and a moved Monday. The
// user's own events go, the shared ones lose the user, and the group
// scheduler shows the calendar again.
#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "manager-app/resources/user_removal.h"
#include "platform/scheduler/control/scheduler_control.h"
#include "shared-app/calendar/calendar_store.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace kelmo;

constexpr int kEvents = 100000;
// Single events and series; each series adds two exceptions.
constexpr int kEntries = kEvents * 10 / 11 + 1;
constexpr int kUsers = 10;
constexpr double kFirstMonday = 45418; // 2024-05-06

std::string user(int index) {
    return "USER" + std::to_string(index % kUsers);
}

std::unique_ptr<TSchedulerStorage> groupCalendar() {
    std::unique_ptr<TSchedulerStorage> store = MakeProgramStore();
    std::vector<TSchedulerEvent*> series;
    InUpdate(*store, [&] {
        for (int index = 0; index < kUsers; ++index)
            AddNamedResource(*store, user(index));
        for (int index = 0; index < kEntries; ++index) {
            TSchedulerEvent* event = store->createEvent();
            const double start = kFirstMonday + (index % 700) + 8.0 / 24;
            event->SetStart(start);
            event->SetFinish(start + 1.0 / 24);
            event->ShareWithResource(Variant(user(index)));
            if (index % 5 == 0)
                event->ShareWithResource(Variant(user(index + 1)));
            if (index % 20 == 0) {
                event->SetEventType(etPattern);
                TSchedulerEventRecurrenceInfo& info = event->RecurrenceInfo();
                info.SetRecurrence(reWeekly);
                info.SetPeriodicity(1);
                info.SetOccurDays(1u << 1);
                info.SetCount(-1);
                series.push_back(event);
            }
        }
    });
    InUpdate(*store, [&] {
        for (TSchedulerEvent* pattern : series) {
            for (TEventType type : {etException, etCustom}) {
                TSchedulerEvent* exception = store->createEvent();
                exception->Assign(*pattern);
                exception->SetStart(pattern->Start() + 7 * (type + 1));
                exception->SetFinish(pattern->Finish() + 7 * (type + 1));
                exception->SetRecurrenceIndex(type + 1);
                exception->SetParentID(pattern->ID());
                exception->SetEventType(type);
            }
        }
    });
    return store;
}

void DeleteUserRow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TSchedulerStorage> store = groupCalendar();
        auto scheduler = std::make_unique<TScheduler>();
        scheduler->SetStorage(store.get());
        scheduler->resize(1024, 700);
        scheduler->GoToDate(kFirstMonday + 30, gdmMonth);
        const int before = store->GetEventCount();
        state.ResumeTiming();
        RemoveUser(*store, user(3));
        scheduler->RefreshView();
        state.PauseTiming();
        state.counters["deleted"] = before - store->GetEventCount();
        const bool deleted = before >= kEvents && store->GetEventCount() < before &&
                             store->GetResourceCount() == kUsers - 1;
        scheduler.reset();
        store.reset();
        if (!deleted) {
            state.SkipWithError("the user's events were not deleted");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteUserRow)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
