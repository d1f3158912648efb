// The copies a scheduler control shows follow the store's changes: after a
// change of single events only their copies are made again, and what is shown
// is what a fresh listing shows, on a series with a deleted and a moved
// occurrence and the real occurrence calculator.
#include "platform/scheduler/control/event_cache.h"
#include "tests/calendar-store/series_test_support.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

// The same value marks the events and the resource the cache shows, so the events added here
// belong to that resource.
const Variant kAnn{"Ann"};
constexpr double kHour = 1.0 / 24;

// What one shown copy looks like: minutes from the first Monday, length,
// caption, type, occurrence index, conflict and selection marks.
using Shown = std::tuple<long, long, std::string, TEventType, int, bool, bool>;

// Turns the copies into plain values, so that the lists of two caches can be compared although
// their copies are different objects. Rounding to whole minutes hides tiny differences in the
// fractions of a day. The order of the copies is part of the comparison.
std::vector<Shown> shownBy(const SchedulerEventCache& cache) {
    std::vector<Shown> shown;
    for (const DisplayEvent& e : cache.events())
        shown.emplace_back(std::lround((e.start - WeeklySeries::kFirstMonday) * 1440),
                           std::lround((e.finish - e.start) * 1440), e.caption.toStdString(), e.type,
                           e.event->RecurrenceIndex(), e.conflict, e.selected);
    return shown;
}

// The order of the members matters: the series and the two events are put into the storage as they
// are initialised, and Add needs both the clock and the storage by then. The cache comes last, so
// it is destroyed before the storage it reads.
class FollowingTheStore : public ::testing::Test {
protected:
    FixedClock clock;
    TSchedulerStorage storage{&clock};
    WeeklySeries series = AddWeeklySeries(storage, kAnn);
    // On a Monday of the series but at another hour, so it can later be moved onto an occurrence.
    // The call below lies on a Tuesday and is left alone by the changes.
    TSchedulerEvent* single = Add(series.Monday(3) + 14 * kHour, "Dentist");
    TSchedulerEvent* elsewhere = Add(series.Monday(0) + 1 + 8 * kHour, "Call");
    SchedulerEventCache cache;

    void SetUp() override {
        cache.setStorage(&storage);
        cache.setResources({{kAnn, "Ann"}});
        // One day past the fifth Monday, so that the events of that Monday fall into the range.
        cache.setRange(series.Monday(0), series.Monday(4) + 1);
    }
    TSchedulerEvent* Add(double start, const char* caption) {
        TSchedulerEvent* event = storage.createEvent();
        event->SetCaption(caption);
        event->SetStart(start);
        event->SetFinish(start + kHour);
        event->SetResourceID(kAnn);
        event->Post();
        return event;
    }
    // What a listing made from nothing shows.
    std::vector<Shown> listedAfresh() {
        // A new cache has no earlier copies to reuse, which makes its list the measure for the one
        // that follows the changes.
        SchedulerEventCache fresh;
        fresh.setStorage(&storage);
        fresh.setResources(cache.resources());
        fresh.setRange(series.Monday(0), series.Monday(4) + 1);
        // The selection lives in the cache and not in the store, so it is carried over by event;
        // otherwise the selection marks would differ.
        const std::vector<int> selected = cache.selectedIndexes();
        for (int index : selected)
            fresh.select(fresh.indexOf(*cache.at(index).event), true, false);
        return shownBy(fresh);
    }
    // Returns the first copy with this caption, or null. The pointer belongs to the cache and may
    // be outdated once a rebuild makes that copy again.
    const TSchedulerControlEvent* copyOf(const char* caption) const {
        for (const DisplayEvent& e : cache.events()) {
            if (e.caption == caption)
                return e.event;
        }
        return nullptr;
    }
    // Finds calculated occurrences only: the moved one is an event of its own with another type,
    // and a deleted one is not shown.
    TSchedulerControlEvent* occurrence(int index) const {
        for (const DisplayEvent& e : cache.events()) {
            if (e.type == etOccurrence && e.event->RecurrenceIndex() == index)
                return e.event;
        }
        return nullptr;
    }
};

// The changes build on each other, so their order counts. The single event, for example, goes to
// 13:00 on the third Monday because the moved occurrence was put there two steps before.
TEST_F(FollowingTheStore, EachChangeShowsWhatAFreshListingShows) {
    // Wraps the change in one edit, so the store reports it when the edit ends.
    const auto edit = [](TSchedulerEvent* event, const std::function<void(TSchedulerEvent&)>& f) {
        event->BeginEditing();
        f(*event);
        event->EndEditing();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the series' caption", [&] { edit(series.pattern, [](auto& e) { e.SetCaption("Jour fixe"); }); }},
        {"the moved occurrence moves on",
         [&] { edit(series.moved, [&](auto& e) { e.MoveTo(series.Monday(2) + 13 * kHour); }); }},
        {"a further occurrence deleted", [&] { occurrence(3)->Delete(); }},
        {"a new event on an occurrence", [&] { Add(series.Monday(4) + 9.5 * kHour, "Overlap"); }},
        {"the single event on the moved occurrence",
         [&] { edit(single, [&](auto& e) { e.MoveTo(series.Monday(2) + 13 * kHour); }); }},
        {"the single event out of the range",
         [&] { edit(single, [&](auto& e) { e.MoveTo(series.Monday(9)); }); }},
        {"the deleted occurrence back", [&] { series.deleted->Delete(); }},
        {"the series ends after three", [&] {
             edit(series.pattern, [](auto& e) { e.RecurrenceInfo().SetCount(3); });
         }},
        {"the series deleted", [&] { series.pattern->Delete(); }},
    };
    // Selected before the first change and itself left unchanged, so its mark has to survive all
    // the rebuilds.
    cache.select(cache.indexOf(*copyOf("Call")), false, false);
    for (const Case& c : cases) {
        c.change();
        cache.rebuild();
        // Compared after each step, so a failure names the change that caused it.
        EXPECT_EQ(shownBy(cache), listedAfresh()) << c.name;
    }
    EXPECT_EQ(copyOf("Call")->Caption(), "Call");
    EXPECT_TRUE(cache.at(cache.indexOf(*copyOf("Call"))).selected);
}

TEST_F(FollowingTheStore, AChangedEventLeavesTheOtherCopiesAsTheyWere) {
    // The addresses are kept, not the contents: an equal pointer after the rebuild means that the
    // copy was left in place.
    const TSchedulerControlEvent* call = copyOf("Call");
    const TSchedulerControlEvent* first = occurrence(0);
    single->BeginEditing();
    single->SetCaption("Dentist, moved");
    single->EndEditing();
    cache.rebuild();
    EXPECT_EQ(copyOf("Call"), call);
    EXPECT_EQ(occurrence(0), first);
    EXPECT_NE(copyOf("Dentist, moved"), nullptr);
    // The old copy has to go when the new one comes; otherwise the event would be shown twice.
    EXPECT_EQ(copyOf("Dentist"), nullptr);
    // A change of the series makes its copies again, also that of the moved one.
    series.pattern->BeginEditing();
    series.pattern->SetCaption("Jour fixe");
    series.pattern->EndEditing();
    cache.rebuild();
    EXPECT_EQ(copyOf("Call"), call);
    EXPECT_NE(occurrence(0), first);
    EXPECT_EQ(shownBy(cache), listedAfresh());
}

} // namespace
} // namespace kelmo
