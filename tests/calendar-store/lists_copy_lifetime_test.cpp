// Copies in view lists, clones and conflict lists live on while the store
// frees the events they were made from; none of them may reach a freed event.
#include "calendar-store/conflicts/conflicts_info.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/lists/cached_event_list.h"
#include "calendar-store/stream/memory_stream.h"
#include "tests/calendar-store/lists_test_support.h"
#include "tests/calendar-store/series_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

const Variant kAnn{"Ann"};

// The ways a store frees the events of a series.
struct Freeing {
    std::string name;
    std::function<void(TSchedulerStorage& storage, const WeeklySeries& series)> free;
};

class CopyLifetime : public ::testing::TestWithParam<Freeing> {
protected:
    FixedClock clock;
    TSchedulerStorage storage{&clock};
    WeeklySeries series = AddWeeklySeries(storage, kAnn);
    // Four weeks: occurrences 0 and 3, the moved one, and the busy event.
    const double from = series.Monday(0);
    const double to = series.Monday(3) + 1;

    void SetUp() override { AddBusy(series.Monday(0)); }
    // Ann is busy from 09:30 to 10:30 of that day.
    TSchedulerEvent* AddBusy(double day) {
        return AddEventWithResource(storage, day + 9.5 / 24, day + 10.5 / 24, kAnn);
    }
    // Every copy has lost its pattern and its source and reads only itself:
    // an occurrence its own values, a custom occurrence nothing where it
    // followed its pattern.
    static void ExpectDetached(const TSchedulerFilteredEventList& list) {
        for (int i = 0; i < list.GetCount(); ++i) {
            const TSchedulerControlEvent* copy = list.GetEvent(i);
            EXPECT_EQ(copy->Pattern(), nullptr) << i;
            EXPECT_EQ(copy->Source(), nullptr) << i;
            if (copy->EventType() == etOccurrence) {
                EXPECT_EQ(copy->Caption(), "weekly") << i;
            } else if (copy->EventType() == etCustom) {
                EXPECT_EQ(copy->Caption(), "") << i;
            }
        }
    }
};

TEST_P(CopyLifetime, FilteredListCopiesOutliveTheSeries) {
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, from, to);
    ASSERT_EQ(list.GetCount(), 4);

    GetParam().free(storage, series);
    ExpectDetached(list);
    // The refill frees the old copies.
    EXPECT_FALSE(storage.GetEvents(list, from, to));
}

TEST_P(CopyLifetime, CachedListCopiesAndClonesOutliveTheSeries) {
    TSchedulerCachedEventList list;
    list.BeforeUpdate();
    list.SetSelStart(from);
    list.SetSelFinish(to);
    storage.GetEvents(list, from, to);
    TSchedulerControlEvent* occurrence = nullptr;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetItem(i)->EventType() == etOccurrence)
            occurrence = list.GetItem(i);
    }
    ASSERT_NE(occurrence, nullptr);
    list.SelectionAdd(occurrence, 0);
    list.BeforeEditing(occurrence, true);
    TSchedulerFilteredEventList& clones = list.CreateClones();
    ASSERT_EQ(clones.GetCount(), 1);

    GetParam().free(storage, series);
    ExpectDetached(list);
    EXPECT_EQ(clones.GetEvent(0)->Pattern(), nullptr);
    // A dropped drag, then the refill a view makes after every change.
    list.CancelClones();
    list.BeforeUpdate();
    EXPECT_FALSE(storage.GetEvents(list, from, to));
}

TEST_P(CopyLifetime, ConflictCopiesOutliveTheSeries) {
    TSchedulerEvent* asked = AddBusy(series.Monday(3));
    std::unique_ptr<TSchedulerEventConflictsInfo> info = CreateConflictsInfo(*asked, false);
    ASSERT_TRUE(info->HasConflicts());
    EXPECT_EQ(info->ConflictEvents().GetEvent(0)->EventType(), etOccurrence);

    GetParam().free(storage, series);
    ExpectDetached(info->ConflictEvents());
    info.reset();
}

// A copy the user edits takes values of its own; its siblings keep sharing
// what the listing read of their series. Neither follows the pattern when it
// changes, nor reaches it once the store has freed it.
TEST_P(CopyLifetime, AnEditedOccurrenceKeepsItsEditAndItsSiblingsTheirListing) {
    TSchedulerCachedEventList list;
    storage.GetEvents(list, from, to);
    std::vector<TSchedulerControlEvent*> occurrences;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetItem(i)->EventType() == etOccurrence)
            occurrences.push_back(list.GetItem(i));
    }
    ASSERT_EQ(occurrences.size(), 2u);
    TSchedulerControlEvent* edited = occurrences[0];
    TSchedulerControlEvent* sibling = occurrences[1];
    edited->SetCaption("mine");
    edited->MoveTo(edited->Start() + 1.0 / 24);
    const double editedStart = edited->Start();
    const double siblingStart = sibling->Start();

    series.pattern->SetCaption("renamed");
    series.pattern->SetLocation("Room 4");
    const auto expectAsListed = [&] {
        EXPECT_EQ(edited->Caption(), "mine");
        EXPECT_EQ(edited->Location(), "");
        EXPECT_DOUBLE_EQ(edited->Start(), editedStart);
        EXPECT_EQ(sibling->Caption(), "weekly");
        EXPECT_EQ(sibling->Location(), "");
        EXPECT_DOUBLE_EQ(sibling->Start(), siblingStart);
        EXPECT_EQ(sibling->RecurrenceIndex(), 3);
    };
    expectAsListed();

    GetParam().free(storage, series);
    expectAsListed();
    for (TSchedulerControlEvent* copy : occurrences) {
        EXPECT_EQ(copy->Pattern(), nullptr);
        EXPECT_EQ(copy->Source(), nullptr);
        // The series is gone already: nothing is left to delete.
        list.DeleteEvent(copy);
    }
    EXPECT_FALSE(storage.GetEvents(list, from, to));
}

INSTANTIATE_TEST_SUITE_P(
    StoreFreesThePattern, CopyLifetime,
    ::testing::Values(Freeing{"DeleteSeries",
                              [](TSchedulerStorage& storage, const WeeklySeries& series) {
                                  series.pattern->Delete();
                                  // So does Ann's first busy event: no copy's source is left.
                                  storage.GetEvent(0)->Delete();
                              }},
                      Freeing{"Clear", [](TSchedulerStorage& storage,
                                          const WeeklySeries&) { storage.Clear(); }},
                      Freeing{"Load",
                              [](TSchedulerStorage& storage, const WeeklySeries&) {
                                  MemoryStream stream;
                                  TSchedulerStorage().SaveToStream(stream);
                                  stream.Seek(0);
                                  storage.LoadFromStream(stream);
                              }},
                      Freeing{"ReplaceWholeCalendar",
                              [](TSchedulerStorage& storage, const WeeklySeries&) {
                                  storage.Assign(TSchedulerStorage());
                              }}),
    [](const ::testing::TestParamInfo<Freeing>& info) { return info.param.name; });

} // namespace
} // namespace kelmo
