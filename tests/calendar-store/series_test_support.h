// A weekly series with exceptions on the real occurrence calculator: what the
// tests of code that copies, lists, deletes or compares recurring events use.
#pragma once

#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "tests/calendar-store/core_test_support.h"

#include <string>

namespace kelmo::test {

// Mondays 09:00-10:00 from 2024-05-06 (or another first Monday) without end,
// shared with one resource: the second Monday deleted (an exception), the
// third moved to 11:00 (a custom occurrence).
struct WeeklySeries {
    static constexpr double kFirstMonday = 45418; // 2024-05-06
    double firstMonday = kFirstMonday;
    TSchedulerEvent* pattern = nullptr;
    TSchedulerEvent* deleted = nullptr;
    TSchedulerEvent* moved = nullptr;

    double Monday(int week) const { return firstMonday + 7 * week; }
};

inline WeeklySeries AddWeeklySeries(TCustomSchedulerStorage& storage, const Variant& resource,
                                    const std::string& caption = "weekly",
                                    double firstMonday = WeeklySeries::kFirstMonday) {
    WeeklySeries series;
    series.firstMonday = firstMonday;
    TSchedulerEvent* pattern = storage.createEvent();
    pattern->SetCaption(caption);
    pattern->SetStart(firstMonday + 9.0 / 24);
    pattern->SetFinish(firstMonday + 10.0 / 24);
    pattern->SetResourceID(resource);
    pattern->SetEventType(etPattern);
    TSchedulerEventRecurrenceInfo& info = pattern->RecurrenceInfo();
    info.SetRecurrence(reWeekly);
    info.SetPeriodicity(1);
    info.SetOccurDays(1u << 1); // Monday
    info.SetCount(-1);
    pattern->Post();
    series.pattern = pattern;

    series.deleted = storage.CreateOccurrence(pattern, series.Monday(1), etException);
    series.deleted->Post();
    series.moved = storage.CreateOccurrence(pattern, series.Monday(2), etCustom);
    series.moved->MoveTo(series.Monday(2) + 11.0 / 24);
    series.moved->Post();
    return series;
}

} // namespace kelmo::test
