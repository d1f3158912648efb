#pragma once
// The backups' tests: a calendar with a weekly series whose second Monday is
// deleted and whose third is moved, on the real occurrence calculator, and
// what a store shows of it over the weeks.
#include "calendar-store/core/event.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "shared-app/calendar/calendar_store.h"

#include <string>
#include <utility>
#include <vector>

namespace kelmo::test {

inline constexpr double kFirstMonday = 45418; // 2024-05-06

// "weekly" on Mondays 9:00-10:00 of the resource, the second Monday deleted
// and the third moved to 11:00, and a single "dentist" appointment.
inline void addSeriesWithExceptions(TSchedulerStorage& store, const std::string& resource) {
    InUpdate(store, [&] {
        TSchedulerEvent* pattern = store.createEvent();
        pattern->SetCaption("weekly");
        pattern->SetStart(kFirstMonday + 9.0 / 24);
        pattern->SetFinish(kFirstMonday + 10.0 / 24);
        pattern->SetResourceID(Variant(resource));
        pattern->SetEventType(etPattern);
        TSchedulerEventRecurrenceInfo& info = pattern->RecurrenceInfo();
        info.SetRecurrence(reWeekly);
        info.SetPeriodicity(1);
        info.SetOccurDays(1u << 1); // Monday
        info.SetCount(-1);
        pattern->Post();
        store.CreateOccurrence(pattern, kFirstMonday + 7, etException)->Post();
        TSchedulerEvent* moved = store.CreateOccurrence(pattern, kFirstMonday + 14, etCustom);
        moved->MoveTo(kFirstMonday + 14 + 11.0 / 24);
        moved->Post();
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
