/*
 * Checks what a store's listeners, handlers and event pointers see when a calendar is loaded over
 * existing events. The fixture starts with two events and counters for change notices and
 * deletions. Tests take a snapshot with GetBinaryData, load it or a damaged form of it, and
 * compare the bytes saved afterwards, which shows whether anything was lost or altered. Some loads
 * run between BeginUpdate and EndUpdate, where deletions wait until the bracket closes.
 */
#include "tests/calendar-store/core_test_support.h"
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/series_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using test::AddEvent;
using test::At;

// What the views and handlers of a store see while calendars are loaded.
class StreamStorageEvents : public ::testing::Test {
protected:
    StreamStorageEvents() {
        storage.AddListener(&listener);
        storage.OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) {
            ++deletedCalls;
        };
        first = AddEvent(storage, At(2024, 5, 10, 9, 0), At(2024, 5, 10, 10, 0), "Budget");
        second = AddEvent(storage, At(2024, 5, 11, 9, 0), At(2024, 5, 11, 9, 30), "Dentist");
        // Adding the two events may already have notified the listener; the tests count only what
        // follows.
        listener.changed = 0;
    }
    // Members are destroyed in reverse order, the listener before the storage, so it must be
    // removed while both still exist.
    ~StreamStorageEvents() override { storage.RemoveListener(&listener); }

    // Declared before the storage, which is given its address and must not outlive it.
    test::FixedClock clock;
    test::TestStorage storage{&clock};
    test::CountingListener listener;
    TSchedulerEvent* first = nullptr;
    TSchedulerEvent* second = nullptr;
    int deletedCalls = 0;
};

TEST_F(StreamStorageEvents, FailedLoadKeepsTheEventObjectsAndTellsNoDeletion) {
    const std::string before = storage.GetBinaryData();
    // Only the end is cut off, so the load fails after it has begun to read a valid calendar, when
    // a careless one might already have dropped the old events.
    MemoryStream truncated(before.substr(0, before.size() - 10));
    EXPECT_THROW(storage.LoadFromStream(truncated), StreamError);

    ASSERT_EQ(storage.GetEventCount(), 2);
    // The objects themselves are compared, not just their values: pointers held by callers must
    // survive a failed load.
    EXPECT_EQ(storage.GetEvent(0), first);
    EXPECT_EQ(storage.GetEvent(1), second);
    EXPECT_EQ(first->Caption(), "Budget");
    EXPECT_EQ(second->Caption(), "Dentist");
    EXPECT_EQ(deletedCalls, 0);
    EXPECT_LE(listener.changed, 1);
    EXPECT_EQ(storage.GetBinaryData(), before);
}

TEST_F(StreamStorageEvents, LoadedCalendarReplacesTheEventsInOneChange) {
    test::TestStorage other{&clock};
    AddEvent(other, At(2024, 6, 1, 8, 0), At(2024, 6, 1, 9, 0), "Audit");
    const std::string calendar = other.GetBinaryData();

    storage.SetBinaryData(calendar);
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "Audit");
    EXPECT_EQ(listener.changed, 1);
    EXPECT_EQ(storage.GetBinaryData(), calendar);

    // A new event gets the next ID after the loaded ones.
    TSchedulerEvent* added = AddEvent(storage, At(2024, 6, 2, 8, 0), At(2024, 6, 2, 9, 0));
    // The loaded event has ID 1. Had the numbering gone on from the two events replaced, this
    // would be 3.
    EXPECT_EQ(added->ID().ToInt(), 2);
}

TEST_F(StreamStorageEvents, DeletionsMarkedBeforeALoadDoNotHitLoadedEvents) {
    test::TestStorage other{&clock};
    for (int i = 0; i < 3; ++i)
        AddEvent(other, At(2024, 6, 1 + i, 8, 0), At(2024, 6, 1 + i, 9, 0), "Loaded");
    const std::string calendar = other.GetBinaryData();

    storage.BeginUpdate();
    // Inside the bracket the two old events are only marked. If the marks outlived the load and
    // were applied by position, EndUpdate would remove loaded events and leave fewer than three.
    storage.Clear();
    MemoryStream stream(calendar);
    storage.LoadFromStream(stream);
    storage.EndUpdate();
    EXPECT_EQ(storage.GetEventCount(), 3);
    EXPECT_EQ(storage.GetBinaryData(), calendar);
}

TEST_F(StreamStorageEvents, FailedLoadInsideABracketKeepsItsMarkedDeletions) {
    storage.BeginUpdate();
    first->Delete();
    // A calendar begins with the length of its header text. Read that way, "not " is 0x20746F6E,
    // far more than the ten bytes that follow.
    MemoryStream junk(std::string("not a calendar"));
    EXPECT_THROW(storage.LoadFromStream(junk), StreamError);
    storage.EndUpdate();
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "Dentist");
}

TEST_F(StreamStorageEvents, ValuesNoEditorWritesStillLoadAndSaveBack) {
    // A stream from elsewhere may hold any Integer as the event type and any
    // double as a date; the events stay readable and the bytes unchanged.
    auto& table = storage.DataController();
    // The values go straight into the table, past the event's own setters.
    storage.BeginUpdate();
    table.SetValue(0, storage.EventTypeField()->Index(), Variant(1325403392));
    table.SetValue(0, storage.StartField()->Index(), Variant::Date(1.5e300));
    table.SetValue(1, storage.StartField()->Index(), Variant::Date(std::nan("")));
    storage.EndUpdate();
    const std::string bytes = storage.GetBinaryData();

    test::TestStorage other{&clock};
    other.SetBinaryData(bytes);
    ASSERT_EQ(other.GetEventCount(), 2);
    EXPECT_FALSE(other.GetEvent(0)->IsRecurring());
    // NaN is unequal even to itself, so the dates are compared through the saved bytes.
    EXPECT_EQ(other.GetBinaryData(), bytes);
}

// A calendar of many series, as an office keeps one: its repeated texts are
// shared and the others carved from chunks, every exception and custom
// occurrence finds its pattern again, and the texts outlive the store.
TEST(StreamStorageSeries, LoadedSeriesKeepTheirTextsAndLinks) {
    test::FixedClock clock;
    test::TestStorage source{&clock};
    for (int i = 0; i < 80; ++i)
        test::AddWeeklySeries(source, Variant(i % 3 ? "Anna" : "Boris"),
                              "weekly " + std::to_string(i));
    const std::string bytes = source.GetBinaryData();

    // Declared outside the block so that it outlives the store it is taken from.
    Variant lastCaption;
    {
        test::TestStorage loaded{&clock};
        loaded.SetBinaryData(bytes);
        ASSERT_EQ(loaded.GetEventCount(), source.GetEventCount());
        for (int i = 0; i < loaded.GetEventCount(); ++i) {
            TSchedulerEvent* event = loaded.GetEvent(i);
            TSchedulerEvent* original = source.GetEvent(i);
            EXPECT_EQ(event->Caption(), original->Caption()) << i;
            EXPECT_TRUE(VarEquals(event->GetResourceID(), original->GetResourceID())) << i;
            EXPECT_EQ(event->Start(), original->Start()) << i;
            if (event->EventType() == etPattern) {
                // The two are the deleted and the moved Monday that AddWeeklySeries creates.
                EXPECT_EQ(event->GetRecurrenceChain().size(), 2u) << i;
            } else {
                ASSERT_NE(event->Pattern(), nullptr) << i;
                EXPECT_TRUE(VarEquals(event->Pattern()->ID(), event->ParentID())) << i;
            }
        }
        // Each series adds its pattern, then the deleted and the moved occurrence, so the last
        // pattern is third from the end: index 237 of 240 events.
        TSchedulerEvent* lastPattern = loaded.GetEvent(loaded.GetEventCount() - 3);
        ASSERT_EQ(lastPattern->EventType(), etPattern);
        lastCaption = lastPattern->GetValueByIndex(loaded.CaptionField()->Index());
        EXPECT_EQ(loaded.GetBinaryData(), bytes);
    }
    // The loaded store is gone by now, so the text must not depend on memory that was freed with
    // it.
    EXPECT_EQ(lastCaption.StringRef(), "weekly 79");
}

} // namespace
} // namespace kelmo
