// Access by position checks the position: a caller that walks the store by
// index while deleting sees the list shrink under it (deleting a pattern
// takes its exceptions along) and gets an error, never a read past the end.
#include "calendar-store/core/errors.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/lists/cached_event_list.h"
#include "calendar-store/lists/event_selection.h"
#include "calendar-store/resources/resources.h"
#include "tests/calendar-store/series_test_support.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace kelmo {
namespace {

using namespace test;

const Variant kAnn{"Ann"};
const Variant kBob{"Bob"};

class IndexedAccess : public ::testing::Test {
protected:
    FixedClock clock;
    TSchedulerStorage storage{&clock};

    // A weekly series whose deleted occurrence's record lies before the
    // pattern's, the order a merged group calendar keeps.
    void AddSeriesExceptionFirst(const Variant& user) {
        const Variant patternID(static_cast<int>(storage.DataController().NextRecordID()) + 1);
        TSchedulerEvent* exception = storage.createEvent();
        exception->SetStart(WeeklySeries::kFirstMonday + 7 + 9.0 / 24);
        exception->SetFinish(WeeklySeries::kFirstMonday + 7 + 10.0 / 24);
        exception->SetResourceID(user);
        exception->SetRecurrenceIndex(1);
        exception->SetParentID(patternID);
        exception->SetEventType(etException);
        exception->Post();
        TSchedulerEvent* pattern = storage.createEvent();
        pattern->SetStart(WeeklySeries::kFirstMonday + 9.0 / 24);
        pattern->SetFinish(WeeklySeries::kFirstMonday + 10.0 / 24);
        pattern->SetResourceID(user);
        pattern->SetEventType(etPattern);
        pattern->RecurrenceInfo().SetOccurDays(1u << 1);
        pattern->Post();
        ASSERT_TRUE(VarEquals(pattern->ID(), patternID));
        ASSERT_EQ(pattern->GetRecurrenceChain().size(), 1u);
    }

    // What a merge does with a user's events: from the last to the first,
    // inside one update bracket, deleting each one the user holds. With
    // recheck the position is brought back under the count at every step.
    void DeleteEventsOf(const Variant& user, bool recheck) {
        storage.BeginUpdate();
        try {
            for (int index = storage.GetEventCount() - 1; index >= 0; --index) {
                if (recheck)
                    index = std::min(index, storage.GetEventCount() - 1);
                if (index >= 0 && storage.GetEvent(index)->IsSharedWithResource(user))
                    storage.GetEvent(index)->Delete();
            }
        } catch (...) {
            storage.EndUpdateAfterFailure();
            throw;
        }
        storage.EndUpdate();
    }
};

TEST_F(IndexedAccess, EveryPositionOutsideTheListRaises) {
    AddWeeklySeries(storage, kAnn);
    storage.Resources().Items().Add()->SetResourceID(kAnn);
    TSchedulerCachedEventList list;
    list.SetSelStart(WeeklySeries::kFirstMonday);
    list.SetSelFinish(WeeklySeries::kFirstMonday + 30);
    storage.GetEvents(list, WeeklySeries::kFirstMonday, WeeklySeries::kFirstMonday + 30);
    list.SelectionAdd(list.GetItem(0), 0);
    TSchedulerEvent* event = storage.GetEvent(0);

    const struct {
        const char* name;
        int count;
        std::function<void(int)> access;
    } cases[] = {
        {"GetEvent", storage.GetEventCount(), [&](int i) { storage.GetEvent(i); }},
        {"SetEvent", storage.GetEventCount(), [&](int i) { storage.SetEvent(i, *event); }},
        {"GetField", storage.GetFieldCount(), [&](int i) { storage.GetField(i); }},
        {"GetResourceName", storage.GetResourceCount(), [&](int i) { storage.GetResourceName(i); }},
        {"GetResourceID", storage.GetResourceCount(), [&](int i) { storage.GetResourceID(i); }},
        {"record value", storage.GetFieldCount(), [&](int i) { storage.GetValue(0, i); }},
        {"event value", event->ValueCount(), [&](int i) { event->GetValueByIndex(i); }},
        {"event write", event->ValueCount(), [&](int i) { event->SetValueByIndex(i, Variant(1)); }},
        {"copy value", event->ValueCount(), [&](int i) { list.GetItem(0)->GetValueByIndex(i); }},
        {"list item", list.GetCount(), [&](int i) { list.GetEvent(i); }},
        {"visible item", list.GetAbsoluteCount(), [&](int i) { list.GetAbsoluteItem(i); }},
        {"selected copy", list.Selection().GetCount(), [&](int i) { list.Selection().GetItem(i); }},
        {"selection key", list.Selection().GetKeyCount(),
         [&](int i) { list.Selection().GetKey(i); }},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.count, 0) << c.name;
        EXPECT_NO_THROW(c.access(c.count - 1)) << c.name;
        EXPECT_THROW(c.access(c.count), std::out_of_range) << c.name;
        EXPECT_THROW(c.access(-1), std::out_of_range) << c.name;
    }
    EXPECT_EQ(storage.GetEventCount(), 3);
}

TEST_F(IndexedAccess, AWalkThatMissesTheShrinkingGetsAnErrorNotAStaleEvent) {
    AddSeriesExceptionFirst(kAnn);
    EXPECT_THROW(DeleteEventsOf(kAnn, false), std::out_of_range);
    // The series went whole, and the bracket is closed.
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.RecordCount(), 0);
    EXPECT_EQ(storage.UpdateCount(), 0);
}

TEST_F(IndexedAccess, DeletingASeriesWithADeletedOccurrenceWhileWalkingRepeatsSafely) {
    AddEvent(storage, WeeklySeries::kFirstMonday + 0.5, WeeklySeries::kFirstMonday + 0.6)
        ->SetResourceID(kBob);
    // A view keeps its copies across every round.
    TSchedulerCachedEventList view;
    for (int round = 0; round < 3; ++round) {
        AddSeriesExceptionFirst(kAnn);
        AddWeeklySeries(storage, kAnn, "second");
        view.BeforeUpdate();
        // Four weeks: Bob's event and three copies of each series.
        storage.GetEvents(view, WeeklySeries::kFirstMonday, WeeklySeries::kFirstMonday + 27);
        ASSERT_EQ(view.GetCount(), 1 + 3 + 3) << round;

        DeleteEventsOf(kAnn, true);
        ASSERT_EQ(storage.GetEventCount(), 1) << round;
        EXPECT_TRUE(storage.GetEvent(0)->IsSharedWithResource(kBob));
        EXPECT_EQ(storage.RecordCount(), 1);
        view.BeforeUpdate();
        EXPECT_TRUE(
            storage.GetEvents(view, WeeklySeries::kFirstMonday, WeeklySeries::kFirstMonday + 27));
        EXPECT_EQ(view.GetCount(), 1);
    }
}

} // namespace
} // namespace kelmo
