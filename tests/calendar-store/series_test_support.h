// A weekly series with exceptions on the real occurrence calculator: what the
// tests of code that copies, lists, deletes or compares recurring events use.
#pragma once

#include "calendar-store/core/event.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/lists/cached_event_list.h"
#include "tests/calendar-store/core_test_support.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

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

// A value as text: "null" for none, the elements of an array in brackets.
inline std::string ValueText(const Variant& value) {
    if (value.IsNull())
        return "null";
    if (!value.IsArray())
        return value.ToString();
    std::string text = "[";
    for (const Variant& element : value.ArrayRef())
        text += ValueText(element) + ",";
    return text + "]";
}

// What a view shows of the events and occurrences of the days from the first
// on: one line per copy with its type, number, times and every value it
// shows of its own or of its series (the resources among them), sorted.
inline std::vector<std::string> ShownEvents(TCustomSchedulerStorage& storage, double firstDay,
                                            int days) {
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, firstDay, firstDay + days);
    std::vector<std::string> shown;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TSchedulerControlEvent& copy = *list.GetEvent(i);
        std::ostringstream line;
        line << std::setprecision(12) << copy.EventType() << " #" << copy.RecurrenceIndex() << ' '
             << copy.Start() << '-' << copy.Finish();
        for (int field = 0; field < copy.ValueCount(); ++field) {
            if (storage.CanGetValueFromPattern(field) ||
                field == storage.ResourceIDField()->Index())
                line << " | " << ValueText(copy.GetValueByIndex(field));
        }
        shown.push_back(line.str());
    }
    std::sort(shown.begin(), shown.end());
    return shown;
}

// A change of one copy in a view's list, written back the way the view
// writes it: the pop-up menu and the event editor post the copy itself, a
// drag or a resize posts clones of the selection.
using OccurrenceChange = std::function<void(TSchedulerCachedEventList& view,
                                            TSchedulerControlEvent& copy)>;

// Changes the recurring event shown on the day (an occurrence, or an
// occurrence changed before) through a view's list of that day.
inline void ChangeOccurrence(TCustomSchedulerStorage& storage, double day,
                             const OccurrenceChange& change) {
    TSchedulerCachedEventList view;
    view.BeforeUpdate();
    view.SetSelStart(day);
    view.SetSelFinish(day + 1);
    storage.GetEvents(view, day, day + 1);
    for (int i = 0; i < view.GetCount(); ++i) {
        TSchedulerControlEvent* copy = view.GetItem(i);
        if (copy->EventType() == etOccurrence || copy->EventType() == etCustom) {
            view.BeforeEditing(copy, false);
            change(view, *copy);
            return;
        }
    }
    ADD_FAILURE() << "no occurrence on day " << day;
}

} // namespace kelmo::test
