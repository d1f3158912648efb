#pragma once
// The backups' tests: a calendar with a weekly series whose second Monday is
// deleted and whose third is moved, on the real occurrence calculator, and
// what a store shows of it over the weeks.
#include "calendar-store/core/event.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_store.h"
#include "tests/calendar-store/series_test_support.h"

#include <string>
#include <utility>
#include <vector>

namespace kelmo::test {

inline constexpr double kFirstMonday = WeeklySeries::kFirstMonday;

// "weekly" on Mondays 9:00-10:00 of the resource, the second Monday deleted
// and the third moved to 11:00, and a single "dentist" appointment.
inline void addSeriesWithExceptions(TSchedulerStorage& store, const std::string& resource) {
    InUpdate(store, [&] {
        AddWeeklySeries(store, Variant(resource));
        TSchedulerEvent* single = store.createEvent();
        single->SetCaption("dentist");
        single->SetStart(kFirstMonday + 2 + 8.0 / 24);
        single->SetFinish(kFirstMonday + 2 + 9.0 / 24);
        single->SetResourceID(Variant(resource));
        single->Post();
    });
}

// Caption and start of every event and occurrence over the first six weeks.
inline std::vector<std::pair<std::string, double>> shownEvents(TSchedulerStorage& store) {
    TSchedulerFilteredEventList list;
    store.GetEvents(list, kFirstMonday, kFirstMonday + 42);
    std::vector<std::pair<std::string, double>> shown;
    for (int index = 0; index < list.GetCount(); ++index)
        shown.emplace_back(list.GetEvent(index)->Caption(), list.GetEvent(index)->Start());
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return shown;
}

} // namespace kelmo::test
