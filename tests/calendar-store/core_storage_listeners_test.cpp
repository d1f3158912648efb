// Many listeners of one store: each hears what changed, what a hook refused
// nobody hears, a load tells only that the calendar was replaced.
#include "calendar-store/stream/memory_stream.h"
#include "calendar-store/stream/stream_error.h"
#include "tests/calendar-store/core_test_support.h"
#include "tests/calendar-store/series_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using test::AddEvent;
using test::At;

// Every notice as a word with the event's caption: "+Budget", "~Budget",
// "-Budget", "replaced". A new event's values are posted after it (the On*
// hooks hear it so too), and a deleted occurrence has no caption of its own.
struct RecordingListener : ISchedulerStorageListener {
    std::vector<std::string> heard;
    void StorageChanged(TCustomSchedulerStorage*) override {}
    void StorageRemoved(TCustomSchedulerStorage*) override {}
    void EventInserted(TCustomSchedulerStorage*, TSchedulerEvent* event) override {
        note("+", *event);
    }
    void EventModified(TCustomSchedulerStorage*, TSchedulerEvent* event) override {
        note("~", *event);
    }
    void EventDeleted(TCustomSchedulerStorage*, TSchedulerEvent* event) override {
        note("-", *event);
    }
    void note(const std::string& sign, const TSchedulerEvent& event) {
        heard.push_back(sign + event.Caption());
    }
    void CalendarReplaced(TCustomSchedulerStorage*) override { heard.push_back("replaced"); }
};

using Heard = std::vector<std::string>;

class CoreStorageListeners : public ::testing::Test {
protected:
    CoreStorageListeners() {
        DeclareProgramCustomFields(storage);
        storage.AddListener(&first);
        storage.AddListener(&second);
    }
    ~CoreStorageListeners() override {
        storage.RemoveListener(&first);
        storage.RemoveListener(&second);
    }

    test::FixedClock clock;
    TSchedulerStorage storage{&clock};
    RecordingListener first;
    RecordingListener second;
};

TEST_F(CoreStorageListeners, EveryListenerHearsAddChangeAndDeleteOfASeriesAndItsExceptions) {
    const test::WeeklySeries series = test::AddWeeklySeries(storage, Variant("Anna"), "Standup");
    TSchedulerEvent* budget =
        AddEvent(storage, At(2024, 5, 7, 9, 0), At(2024, 5, 7, 10, 0), "Budget");
    budget->BeginEditing();
    budget->SetLocation("Room 2");
    budget->EndEditing();
    series.pattern->Delete();

    const Heard expected = {"+Standup", "~Standup", "+Standup", "~Standup", "+Standup", "~Standup",
                            "+Budget",  "~Budget",  "~Budget",  "-Standup", "-",        "-Standup"};
    EXPECT_EQ(first.heard, expected);
    EXPECT_EQ(second.heard, expected);
    ASSERT_EQ(storage.GetEventCount(), 1);
}

TEST_F(CoreStorageListeners, WhatAHookRefusesNoListenerHears) {
    TSchedulerEvent* kept = AddEvent(storage, 100, 101, "kept");
    first.heard.clear();
    storage.OnEventDeleted = [](TCustomSchedulerStorage*, TSchedulerEvent*, bool& handled) {
        handled = true;
    };
    storage.OnEventInserted = [](TCustomSchedulerStorage*, TSchedulerEvent*, bool& handled) {
        handled = true;
    };
    kept->Delete();
    AddEvent(storage, 102, 103, "refused");
    EXPECT_EQ(first.heard, Heard{});
    EXPECT_EQ(storage.GetEventCount(), 1);
}

TEST_F(CoreStorageListeners, ARemovedListenerHearsNothingMore) {
    storage.RemoveListener(&second);
    AddEvent(storage, 100, 101, "after");
    storage.NoteCalendarReplaced();
    EXPECT_EQ(first.heard, (Heard{"+after", "~after", "replaced"}));
    EXPECT_EQ(second.heard, Heard{});
}

// However many records a calendar holds, its load is one notice, and one
// that failed is none: the previous calendar is still there.
TEST_F(CoreStorageListeners, ALoadIsOneReplacedNoticeAndNoNoticePerRecord) {
    TSchedulerStorage other{&clock};
    DeclareProgramCustomFields(other);
    test::AddWeeklySeries(other, Variant("Anna"));
    for (int day = 0; day < 200; ++day)
        AddEvent(other, 45500 + day, 45500 + day + 0.1, "day");
    AddEvent(storage, 100, 101, "old");
    first.heard.clear();

    storage.SetBinaryData(other.GetBinaryData());
    EXPECT_EQ(first.heard, Heard{"replaced"});
    EXPECT_EQ(storage.GetEventCount(), 203);

    first.heard.clear();
    const std::string bytes = storage.GetBinaryData();
    MemoryStream truncated(bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(storage.LoadFromStream(truncated), StreamError);
    EXPECT_EQ(first.heard, Heard{});
}

// A caller that rebuilds a calendar piece by piece inside a bracket is heard
// once, when the outermost bracket closes, also when a step failed.
TEST_F(CoreStorageListeners, AReplacementInsideBracketsIsToldOnceWhenTheyClose) {
    storage.BeginUpdate();
    storage.NoteCalendarReplaced();
    storage.BeginUpdate();
    storage.NoteCalendarReplaced();
    storage.EndUpdate();
    EXPECT_EQ(first.heard, Heard{});
    storage.EndUpdate();
    EXPECT_EQ(first.heard, Heard{"replaced"});

    first.heard.clear();
    storage.BeginUpdate();
    storage.NoteCalendarReplaced();
    storage.EndUpdateAfterFailure();
    EXPECT_EQ(first.heard, Heard{"replaced"});
}

} // namespace
} // namespace kelmo
