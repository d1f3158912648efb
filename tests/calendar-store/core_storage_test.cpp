/*
 * Exercises a store through brackets, refreshes, destruction, deferred reminders and time bias,
 * and checks the outcome by counts, object addresses and listener calls. Each test builds its own
 * TestStorage, mostly fills it through AddEvent and reads it back through GetEvent. FixedClock and
 * ManualTimers stand in for real time, so nothing here waits. A CountingListener declared after
 * its store dies before it, so it has to be removed first: a dying store still calls its
 * listeners.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/reminders/reminders.h"
#include "tests/calendar-store/core_test_support.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace test;

// The store begins with one record, then gets a new event, a delete and a Changed call three
// brackets deep. Two ends only lower the depth; the third does the work.
TEST(CoreStorage, NestedBracketsPostDeleteAndNotifyOnceAtTheOutermostEnd) {
    TestStorage storage;
    AddEvent(storage, At(2024, 5, 1, 9, 0), At(2024, 5, 1, 10, 0), "doomed");
    CountingListener listener;
    storage.AddListener(&listener);

    storage.BeginUpdate();
    storage.BeginUpdate();
    storage.BeginUpdate();
    // No Post follows: the event stays among the new ones until the outermost EndUpdate posts it.
    storage.createEvent()->SetCaption("new");
    storage.GetEvent(0)->Delete();
    storage.Changed();
    storage.EndUpdate();
    storage.EndUpdate();
    EXPECT_EQ(listener.changed, 0);
    EXPECT_EQ(storage.RecordCount(), 1); // marked, not yet deleted
    EXPECT_EQ(storage.NewEventCount(), 1);
    // The third end matches the first begin, so posting, deleting and notifying happen here: 1
    // record + 1 posted - 1 deleted leaves 1.
    storage.EndUpdate();

    // Insert, delete and the explicit Changed are merged into a single notice.
    EXPECT_EQ(listener.changed, 1);
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "new");
    EXPECT_EQ(storage.NewEventCount(), 0);
    storage.RemoveListener(&listener);
}

// Depth decides the timing: at depth zero Changed notifies at once, inside a bracket it is held
// until EndUpdate.
TEST(CoreStorage, ChangedOutsideABracketNotifiesAtOnce) {
    TestStorage storage;
    CountingListener listener;
    storage.AddListener(&listener);
    storage.Changed();
    EXPECT_EQ(listener.changed, 1);
    storage.BeginUpdate();
    storage.Changed();
    EXPECT_EQ(listener.changed, 1);
    storage.EndUpdate();
    EXPECT_EQ(listener.changed, 2);
    // The second registration must not double the calls: the next Changed takes the count from 2
    // to 3, not to 4.
    storage.AddListener(&listener); // only once in the list
    storage.Changed();
    EXPECT_EQ(listener.changed, 3);
    storage.RemoveListener(&listener);
}

// Callers keep event pointers across refreshes, so the checks compare addresses and not just
// contents.
TEST(CoreStorage, RefreshKeepsTheObjectsOfSurvivingRecords) {
    TestStorage storage;
    TSchedulerEvent* a = AddEvent(storage, At(2024, 5, 1, 9, 0), At(2024, 5, 1, 10, 0), "a");
    TSchedulerEvent* b = AddEvent(storage, At(2024, 5, 2, 9, 0), At(2024, 5, 2, 10, 0), "b");
    TSchedulerEvent* c = AddEvent(storage, At(2024, 5, 3, 9, 0), At(2024, 5, 3, 10, 0), "c");
    ASSERT_EQ(storage.GetEventCount(), 3);
    EXPECT_EQ(storage.GetEvent(0), a);

    b->Delete(); // b is freed; a and c stay the same objects
    ASSERT_EQ(storage.GetEventCount(), 2);
    EXPECT_EQ(storage.GetEvent(0), a);
    EXPECT_EQ(storage.GetEvent(1), c);
    // With b gone, both indexes of c move from 2 to 1 although the object is the same.
    EXPECT_EQ(c->ListIndex(), 1);
    EXPECT_EQ(c->RecordIndex(), 1);
    EXPECT_EQ(c->Caption(), "c");

    storage.FullRefresh();
    EXPECT_EQ(storage.GetEvent(0), a);
    EXPECT_EQ(storage.GetEvent(1), c);

    // Records added behind the store's back get new objects; the old stay.
    storage.DataController().AppendRecord();
    // No explicit refresh is needed: the count already includes the record appended directly at
    // the data controller.
    ASSERT_EQ(storage.GetEventCount(), 3);
    EXPECT_EQ(storage.GetEvent(1), c);
    EXPECT_EQ(storage.GetEvent(2)->Caption(), "");
}

// The records are dropped at the data controller, not through Delete; the event list must follow,
// and a full refresh of an empty store must cope with having nothing to match.
TEST(CoreStorage, EmptyStoreRefreshLeavesNoObjects) {
    TestStorage storage;
    AddEvent(storage, 45000.5, 45000.6);
    storage.DataController().SetRecordCount(0);
    EXPECT_EQ(storage.GetEventCount(), 0);
    storage.FullRefresh();
    EXPECT_EQ(storage.GetEventCount(), 0);
}

TEST(CoreStorage, DestructionTellsListenersBeforeAnythingIsFreed) {
    auto storage = std::make_unique<TestStorage>();
    AddEvent(*storage, 45000.5, 45000.6, "still here");
    CountingListener listener;
    // Starts at -1 so that a callback that never ran differs from one that saw no events.
    int eventsSeen = -1;
    // The callback needs this raw pointer because unique_ptr::reset clears its stored pointer
    // before it deletes the object.
    TestStorage* raw = storage.get();
    listener.onRemoved = [&] { eventsSeen = raw->GetEventCount(); };
    storage->AddListener(&listener);
    storage.reset();
    EXPECT_EQ(listener.removed, 1);
    EXPECT_EQ(listener.changed, 0);
    EXPECT_EQ(eventsSeen, 1);
}

// The reminder refresh is recognized by its 100 ms interval: two added events leave one such
// timer, firing it leaves none, and a later rebuild starts a new one.
TEST(CoreStorage, RebuildsShareOneDeferredReminderRefresh) {
    FixedClock clock;
    ManualTimers timers;
    TestStorage storage(&clock, &timers);
    AddEvent(storage, 45000.5, 45000.6);
    AddEvent(storage, 45001.5, 45001.6);
    // Beside the reminders engine's own timers, one deferred refresh.
    EXPECT_EQ(timers.CountWithInterval(100), 1);
    timers.FireAll();
    EXPECT_EQ(timers.CountWithInterval(100), 0);
    EXPECT_FALSE(storage.UpdateRemindersTimerPending());
    storage.FullRefresh();
    EXPECT_EQ(timers.CountWithInterval(100), 1);

    TestStorage quiet(&clock, &timers);
    quiet.Reminders().SetActive(false);
    // Runs what is already pending, so that a refresh found afterwards would come from the
    // AddEvent below.
    timers.FireAll();
    AddEvent(quiet, 45000.5, 45000.6);
    EXPECT_FALSE(quiet.UpdateRemindersTimerPending());
}

TEST(CoreStorage, GlobalTimeBiasAppliesOnlyWhenChanged) {
    FixedClock clock; // bias -120 minutes
    TestStorage storage(&clock);
    CountingListener listener;
    storage.AddListener(&listener);
    // False is already the setting, so this must not notify.
    storage.SetStoreUsingGlobalTime(false);
    EXPECT_EQ(listener.changed, 0);
    storage.SetStoreUsingGlobalTime(true);
    EXPECT_EQ(listener.changed, 1);
    EXPECT_DOUBLE_EQ(storage.TimeBias(), -120 / 1440.0);

    // Start gives back the local 9:00, while the field holds the time with the bias added: 9:00 -
    // 120 minutes = 7:00.
    TSchedulerEvent* event = AddEvent(storage, At(2024, 5, 10, 9, 0), At(2024, 5, 10, 10, 0));
    ExpectSameMinute(event->Start(), At(2024, 5, 10, 9, 0));
    ExpectSameMinute(event->GetValueByIndex(storage.StartField()->Index()).ToDouble(),
                     At(2024, 5, 10, 7, 0));
    storage.RemoveListener(&listener);
}

TEST(CoreStorage, SchedulerErrorRaisesTheStoreError) {
    try {
        // Has to throw; a normal return would reach FAIL.
        SchedulerError(errors::InvalidFieldName);
        FAIL();
    } catch (const EScheduler& e) {
        // Compares characters; EXPECT_EQ would compare two pointers.
        EXPECT_STREQ(e.what(), "Invalid field name");
    }
}

} // namespace
} // namespace kelmo
