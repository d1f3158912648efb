// Lists and conflicts over a weekly series with a deleted and a moved
// occurrence, on the real occurrence calculator.
#include "calendar-store/conflicts/conflicts_info.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/lists/cached_event_list.h"
#include "tests/calendar-store/lists_test_support.h"
#include "tests/calendar-store/series_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

const Variant kAnn{"Ann"};
constexpr double kHour = 1.0 / 24;

class WeeklySeriesLists : public ::testing::Test {
protected:
    FixedClock clock;
    TSchedulerStorage storage{&clock};
    WeeklySeries series = AddWeeklySeries(storage, kAnn);

    // (hours from the first Monday, type, occurrence index) of each copy.
    static std::vector<std::tuple<long, TEventType, int>>
    Shown(const TSchedulerFilteredEventList& list) {
        std::vector<std::tuple<long, TEventType, int>> shown;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TSchedulerControlEvent* copy = list.GetEvent(i);
            shown.emplace_back(std::lround((copy->Start() - WeeklySeries::kFirstMonday) * 24),
                               copy->EventType(), copy->RecurrenceIndex());
        }
        return shown;
    }
    TSchedulerEvent* Busy(int week, double fromHour) {
        const double day = series.Monday(week);
        return AddEventWithResource(storage, day + fromHour * kHour, day + (fromHour + 1) * kHour,
                                    kAnn);
    }
};

TEST_F(WeeklySeriesLists, TheRangeShowsTheSeriesWithItsExceptionsInPlace) {
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, series.Monday(0), series.Monday(3) + 1);
    using Copies = std::vector<std::tuple<long, TEventType, int>>;
    // The pattern's occurrences come first, then the custom occurrence.
    EXPECT_EQ(Shown(list), (Copies{{9, etOccurrence, 0},
                                   {21 * 24 + 9, etOccurrence, 3},
                                   {14 * 24 + 11, etCustom, 2}}));
    // A range that starts later still numbers occurrences from the series' start.
    storage.GetEvents(list, series.Monday(3), series.Monday(4) + 1);
    EXPECT_EQ(Shown(list),
              (Copies{{21 * 24 + 9, etOccurrence, 3}, {28 * 24 + 9, etOccurrence, 4}}));
    for (int i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list.GetEvent(i)->Pattern(), series.pattern);
        EXPECT_TRUE(VarEquals(list.GetEvent(i)->ParentID(), series.pattern->ID()));
    }
}

// The occurrences share the values read from their pattern, yet each copy
// holds every value as one copied alone would, and changes only its own.
TEST_F(WeeklySeriesLists, EachOccurrenceIsACopyOfItsOwn) {
    series.pattern->SetLocation("Room 4");
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, series.Monday(0), series.Monday(4) + 1);
    std::vector<TSchedulerControlEvent*> occurrences;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetEvent(i)->EventType() == etOccurrence)
            occurrences.push_back(list.GetEvent(i));
    }
    ASSERT_EQ(occurrences.size(), 3u);
    for (TSchedulerControlEvent* copy : occurrences) {
        const TSchedulerControlEvent alone(series.pattern);
        for (int field = 0; field < copy->ValueCount(); ++field) {
            // What an occurrence shows of its series rather than of its place.
            if (storage.CanGetValueFromPattern(field)) {
                EXPECT_TRUE(VarEquals(copy->GetValueByIndex(field), alone.GetValueByIndex(field)))
                    << "field " << field;
            }
        }
        EXPECT_EQ(copy->Source(), series.pattern);
        EXPECT_NEAR(copy->Finish() - copy->Start(), series.pattern->Duration(), 1e-6);
    }
    occurrences[0]->SetCaption("Only this week");
    occurrences[0]->SetLocation("Room 5");
    EXPECT_EQ(occurrences[1]->Caption(), series.pattern->Caption());
    EXPECT_EQ(occurrences[2]->Location(), "Room 4");
    EXPECT_EQ(series.pattern->Location(), "Room 4");
}

TEST_F(WeeklySeriesLists, AViewDeletesMovesAndRemovesTheSeriesThroughItsCopies) {
    TSchedulerCachedEventList view;
    const auto occurrence = [&view](int index) -> TSchedulerControlEvent* {
        for (int i = 0; i < view.GetCount(); ++i) {
            if (view.GetItem(i)->RecurrenceIndex() == index)
                return view.GetItem(i);
        }
        return nullptr;
    };
    const auto refill = [&] {
        view.BeforeUpdate();
        view.SetSelStart(series.Monday(0));
        view.SetSelFinish(series.Monday(3) + 1);
        storage.GetEvents(view, series.Monday(0), series.Monday(3) + 1);
    };
    refill();
    ASSERT_EQ(view.GetCount(), 3);

    // Deleting the fourth Monday's occurrence adds a deleted exception of it.
    view.DeleteEvent(occurrence(3));
    ASSERT_EQ(series.pattern->GetRecurrenceChain().size(), 3u);
    TSchedulerEvent* deleted = storage.GetEvent(storage.GetEventCount() - 1);
    EXPECT_EQ(deleted->EventType(), etException);
    EXPECT_EQ(deleted->RecurrenceIndex(), 3);
    EXPECT_TRUE(VarEquals(deleted->ParentID(), series.pattern->ID()));
    refill();
    ASSERT_EQ(view.GetCount(), 2);

    // Moving the first Monday's occurrence to Tuesday makes it a custom one.
    view.SelectionAdd(occurrence(0), 0);
    view.BeforeEditing(occurrence(0), true);
    view.CreateClones().GetEvent(0)->MoveTo(series.Monday(0) + 1 + 9 * kHour);
    view.PostClones(false);
    refill();
    ASSERT_EQ(view.GetCount(), 2);
    ASSERT_NE(occurrence(0), nullptr);
    EXPECT_EQ(occurrence(0)->EventType(), etCustom);
    EXPECT_DOUBLE_EQ(occurrence(0)->Start(), series.Monday(0) + 1 + 9 * kHour);
    EXPECT_EQ(view.LastEditedEvent(), occurrence(0));
    EXPECT_EQ(series.pattern->GetRecurrenceChain().size(), 4u);

    // The whole series goes at once: the pattern and its four exceptions.
    occurrence(0)->Pattern()->Delete();
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.RecordCount(), 0);
    refill();
    EXPECT_EQ(view.GetCount(), 0);
}

TEST_F(WeeklySeriesLists, ConflictsFollowTheExceptionsOfTheSeries) {
    struct Case {
        const char* name;
        int week;
        double fromHour;
        bool conflicts;
    } const cases[] = {
        {"an occurrence", 0, 9.5, true},
        {"the deleted occurrence", 1, 9, false},
        {"where the moved one was", 2, 9, false},
        {"where the moved one is", 2, 11.5, true},
    };
    for (const Case& c : cases) {
        TSchedulerEvent* busy = Busy(c.week, c.fromHour);
        EXPECT_EQ(Conflicts(*busy, false), c.conflicts) << c.name;
        busy->Delete();
    }
    // The series is tested a month ahead and never against itself.
    EXPECT_FALSE(Conflicts(*series.pattern, false));
    Busy(3, 9.5);
    EXPECT_TRUE(Conflicts(*series.pattern, false));
    const auto info = CreateConflictsInfo(*series.moved, false);
    EXPECT_FALSE(info->HasConflicts());
}

} // namespace
} // namespace kelmo
