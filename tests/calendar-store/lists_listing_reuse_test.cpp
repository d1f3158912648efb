// A list keeps what it read of each event, and each series' calculator, for
// its next listing while the store stays as it is. Whatever changed in between
// must show in the next listing exactly as a list that never listed shows it.
#include "calendar-store/core/event_list.h"
#include "calendar-store/lists/cached_event_list.h"
#include "calendar-store/locale/scheduler_locale.h"
#include "tests/calendar-store/lists_test_support.h"
#include "tests/calendar-store/series_test_support.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

const Variant kAnn{"Ann"};
constexpr double kHour = 1.0 / 24;

// (hours from the first Monday, type, occurrence number, caption) of each copy.
using Shown = std::vector<std::tuple<long, TEventType, int, std::string>>;

Shown ShownBy(const TSchedulerFilteredEventList& list) {
    Shown shown;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TSchedulerControlEvent* copy = list.GetEvent(i);
        shown.emplace_back(std::lround((copy->Start() - WeeklySeries::kFirstMonday) * 24),
                           copy->EventType(), copy->RecurrenceIndex(), copy->Caption());
    }
    return shown;
}

class ListingReuse : public ::testing::Test {
protected:
    FixedClock clock;
    TSchedulerStorage storage{&clock};
    WeeklySeries series = AddWeeklySeries(storage, kAnn);
    TSchedulerEvent* busy = AddEventWithResource(storage, series.Monday(1) + 14 * kHour,
                                                 series.Monday(1) + 15 * kHour, kAnn);
    const double from = series.Monday(0);
    const double to = series.Monday(4) + 1;

    // What a list that never listed shows of the range.
    Shown Fresh() {
        TSchedulerFilteredEventList fresh;
        storage.GetEvents(fresh, from, to);
        return ShownBy(fresh);
    }
};

struct Change {
    std::string name;
    std::function<void(TSchedulerStorage& storage, const WeeklySeries& series,
                       TSchedulerEvent* busy)>
        make;
};

class ChangesBetweenListings : public ListingReuse, public ::testing::WithParamInterface<Change> {};

TEST_P(ChangesBetweenListings, ShowInTheNextListing) {
    busy->SetCaption("busy");
    TSchedulerCachedEventList view;
    TSchedulerFilteredEventList plain;
    for (TSchedulerFilteredEventList* list :
         {static_cast<TSchedulerFilteredEventList*>(&view), &plain}) {
        storage.GetEvents(*list, from, to);
        // Going on to the next span and back keeps the same reads.
        storage.GetEvents(*list, from + 7, to + 7);
    }
    const Shown before = Fresh();

    GetParam().make(storage, series, busy);
    const Shown after = Fresh();
    ASSERT_NE(after, before);
    for (TSchedulerFilteredEventList* list :
         {static_cast<TSchedulerFilteredEventList*>(&view), &plain}) {
        storage.GetEvents(*list, from, to);
        EXPECT_EQ(ShownBy(*list), after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StoreChanges, ChangesBetweenListings,
    ::testing::Values(
        Change{"PatternCaption", [](TSchedulerStorage&, const WeeklySeries& series,
                                    TSchedulerEvent*) { series.pattern->SetCaption("renamed"); }},
        Change{"PatternWeekday",
               [](TSchedulerStorage&, const WeeklySeries& series, TSchedulerEvent*) {
                   series.pattern->RecurrenceInfo().SetOccurDays(1u << 2); // Tuesday
               }},
        Change{"PatternTimes",
               [](TSchedulerStorage&, const WeeklySeries& series, TSchedulerEvent*) {
                   series.pattern->MoveTo(series.pattern->Start() + 2 * kHour);
               }},
        Change{"NewException",
               [](TSchedulerStorage& storage, const WeeklySeries& series, TSchedulerEvent*) {
                   storage.CreateOccurrence(series.pattern, series.Monday(3), etException)->Post();
               }},
        Change{"ExceptionGone",
               [](TSchedulerStorage&, const WeeklySeries& series, TSchedulerEvent*) {
                   series.moved->Delete(); // a deleted exception stands in for it
                   series.deleted->Delete();
               }},
        Change{"EventCaption", [](TSchedulerStorage&, const WeeklySeries&,
                                  TSchedulerEvent* busy) { busy->SetCaption("busier"); }},
        Change{"EventDeleted", [](TSchedulerStorage&, const WeeklySeries&,
                                  TSchedulerEvent* busy) { busy->Delete(); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

TEST_F(ListingReuse, AListMovedToAnotherStoreListsThatStore) {
    TSchedulerStorage other{&clock};
    AddWeeklySeries(other, kAnn, "other weekly");
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, from, to);
    other.GetEvents(list, from, to);
    TSchedulerFilteredEventList fresh;
    other.GetEvents(fresh, from, to);
    EXPECT_EQ(ShownBy(list), ShownBy(fresh));
    EXPECT_EQ(std::get<3>(ShownBy(list).front()), "other weekly");
}

// Every second week starts on the locale's first day of the week, so which
// Sundays a series of Mondays and Sundays takes depends on it.
struct FirstDay : IFirstDayOfWeekSource {
    int day = 0;
    int LocaleFirstDayOfWeek() const override { return day; }
};

TEST_F(ListingReuse, TheLocalesFirstDayOfTheWeekChangedBetweenListings) {
    TSchedulerEventRecurrenceInfo& info = series.pattern->RecurrenceInfo();
    info.SetPeriodicity(2);
    info.SetOccurDays((1u << 0) | (1u << 1)); // Sunday and Monday
    FirstDay firstDay;
    SetFirstDayOfWeekSource(&firstDay);
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, from, to);
    const Shown mondayFirst = ShownBy(list);

    firstDay.day = 6; // Sunday
    storage.GetEvents(list, from, to);
    const Shown sundayFirst = Fresh();
    SetFirstDayOfWeekSource(nullptr);
    EXPECT_NE(sundayFirst, mondayFirst);
    EXPECT_EQ(ShownBy(list), sundayFirst);
}

} // namespace
} // namespace kelmo
