/*
 * Checks how changes to an event reach its record: buffered while editing is open, written by a
 * post, dropped by a cancel, or refused by a handler. It then follows what deleting, moving and
 * ending a series does to the records around it. The last part lets handlers add or remove records
 * in the middle of a post, where an event's record index and even its object could go stale. Most
 * tests count posts or records, so an extra write shows as well as a missing one.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/recurrence_info.h"
#include "tests/calendar-store/core_test_support.h"

#include <gtest/gtest.h>

namespace kelmo {
namespace {

using namespace test;

// The storage works on the address of the clock, so the clock is declared first: it is built
// before the storage and destroyed after it.
class CoreEditing : public ::testing::Test {
protected:
    FixedClock clock;
    TestStorage storage{&clock};
    int posts = 0;

    // The handler counts and leaves its bool argument alone, so the change goes through. Adding an
    // event runs it too, which is why tests set posts back to 0 after their setup.
    void SetUp() override {
        storage.OnEventModified = [this](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) {
            ++posts;
        };
    }

    // A new event is already in editing, so the setters gather in the buffer until the one Post. 6
    // May 2024 is a Monday, and the series falls on 13 and 20 May next.
    TSchedulerEvent* Weekly() {
        TSchedulerEvent* event = storage.createEvent();
        event->SetCaption("Weekly");
        event->SetStart(At(2024, 5, 6, 9, 0));
        event->SetFinish(At(2024, 5, 6, 10, 0));
        event->SetEventType(etPattern);
        event->Post();
        return event;
    }
};

TEST_F(CoreEditing, EachPropertyWritePostsOnceAndAnUnchangedOneNotAtAll) {
    TSchedulerEvent* event = AddEvent(storage, 100, 100.5, "old");
    posts = 0;
    event->SetCaption("new");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(storage.CaptionField()->GetValue(event->RecordIndex()).StringRef(), "new");
    event->SetCaption("new");
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(event->IsEditing());

    // With editing opened by hand the setters no longer post one by one. The record still holds
    // the old caption until EndEditing writes the three changes in a single post.
    event->BeginEditing();
    event->SetCaption("grouped");
    event->SetLocation("Hall");
    event->SetStart(101);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(storage.CaptionField()->GetValue(event->RecordIndex()).StringRef(), "new");
    event->EndEditing();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(event->Location(), "Hall");

    event->BeginEditing(); // nothing changed: nothing posted
    event->EndEditing();
    EXPECT_EQ(posts, 2);
}

// Cancel must drop the buffer and also close the editing. The last write proves it: a setter posts
// by itself again.
TEST_F(CoreEditing, CancelDropsTheBufferedChanges) {
    TSchedulerEvent* event = AddEvent(storage, 100, 100.5, "kept");
    posts = 0;
    event->BeginEditing();
    event->SetCaption("lost");
    event->SetLocation("lost");
    event->SetState(0);
    EXPECT_TRUE(event->IsModified());
    event->Cancel();
    EXPECT_FALSE(event->IsModified());
    EXPECT_FALSE(event->IsEditing());
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(event->Caption(), "kept");
    EXPECT_EQ(event->Location(), "");
    EXPECT_EQ(event->State(), 2);
    event->SetCaption("editable again");
    EXPECT_EQ(posts, 1);
}

TEST_F(CoreEditing, APostThatFailsPartWayWritesNothing) {
    // The start comes after the caption in the record; text is no date.
    TSchedulerEvent* event = AddEvent(storage, 100, 100.5, "old");
    event->BeginEditing();
    event->SetCaption("new");
    // SetValue accepts the text into the buffer without complaint, and the error comes when the
    // post converts it. By then the caption has its turn behind it, so the post has to take that
    // back.
    event->SetValue(storage.StartField(), Variant("not a date"));
    EXPECT_THROW(event->EndEditing(), EVariantError);
    EXPECT_FALSE(event->IsEditing());
    EXPECT_EQ(event->Caption(), "old");
    EXPECT_EQ(event->Start(), 100);
    event->SetCaption("editable again");
    EXPECT_EQ(event->Caption(), "editable again");

    // A new event leaves no record at all.
    TSchedulerEvent* fresh = storage.createEvent();
    // A failed first post must undo the new record, the list of new events and the update lock. A
    // lock left at 1 would keep the storage from settling after later changes.
    fresh->SetCaption("fresh");
    fresh->SetValue(storage.StartField(), Variant("not a date"));
    EXPECT_THROW(fresh->Post(), EVariantError);
    EXPECT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(storage.NewEventCount(), 0);
    EXPECT_EQ(storage.UpdateCount(), 0);
}

TEST_F(CoreEditing, AVetoedChangeLeavesTheRecord) {
    TSchedulerEvent* event = AddEvent(storage, 100, 100.5, "kept");
    // Setting the flag tells the storage that the handler dealt with the change, so nothing is
    // written and the event reads its old caption.
    storage.OnEventModified = [](TCustomSchedulerStorage*, TSchedulerEvent*, bool& handled) {
        handled = true;
    };
    event->SetCaption("refused");
    EXPECT_EQ(event->Caption(), "kept");
}

TEST_F(CoreEditing, DeletingAnOccurrenceAddsOneExceptionRecord) {
    TSchedulerEvent* pattern = Weekly();
    pattern->SetCustomFieldValueByName("FcbEmail", Variant("Yes"));
    const int before = storage.RecordCount();
    std::string patternInfo;
    pattern->GetRecurrenceInfoValue(patternInfo);

    TSchedulerFilteredEventList list;
    storage.GetEvents(list, EncodeDate(2024, 5, 13), EncodeDate(2024, 5, 14));
    ASSERT_EQ(list.GetCount(), 1);
    TSchedulerControlEvent* occurrence = list.GetEvent(0);
    ASSERT_EQ(occurrence->EventType(), etOccurrence);
    // An occurrence of a series has no record of its own, so deleting it adds one that marks the
    // date as left out.
    occurrence->Delete();

    ASSERT_EQ(storage.RecordCount(), before + 1);
    TSchedulerEvent* exception = storage.GetEvent(storage.GetEventCount() - 1);
    EXPECT_EQ(exception->EventType(), etException);
    EXPECT_TRUE(VarEquals(exception->ParentID(), pattern->ID()));
    // Indexes count from 0 at the start of the series: 6 May is 0 and 13 May is 1.
    EXPECT_EQ(exception->RecurrenceIndex(), 1);
    ExpectSameMinute(exception->Start(), At(2024, 5, 13, 9, 0));
    ExpectSameMinute(exception->Finish(), At(2024, 5, 13, 10, 0));
    EXPECT_EQ(exception->Pattern(), pattern);
    // The pattern record is unchanged.
    EXPECT_EQ(pattern->EventType(), etPattern);
    ExpectSameMinute(pattern->Start(), At(2024, 5, 6, 9, 0));
    std::string info;
    pattern->GetRecurrenceInfoValue(info);
    EXPECT_EQ(info, patternInfo);

    // The span holds 6, 13 and 20 May, and the exception takes out the 13th.
    storage.GetEvents(list, EncodeDate(2024, 5, 6), EncodeDate(2024, 5, 21));
    EXPECT_EQ(list.GetCount(), 2); // the series lost that one date
}

TEST_F(CoreEditing, DeletingACustomOccurrenceOnlyMakesItAnException) {
    TSchedulerEvent* pattern = Weekly();
    TSchedulerEvent* custom = storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 13), etCustom);
    custom->SetCaption("moved");
    custom->Post();
    const int before = storage.RecordCount();
    // A changed occurrence already has a record, so deleting it turns that record into the
    // exception in place. The count stays the same and the caption is kept.
    custom->Delete();
    EXPECT_EQ(storage.RecordCount(), before);
    EXPECT_EQ(custom->EventType(), etException);
    EXPECT_EQ(custom->Caption(), "moved");
}

TEST_F(CoreEditing, DeletingAPatternWithTwoExceptionsRemovesThreeRecords) {
    TSchedulerEvent* pattern = Weekly();
    AddEvent(storage, 100, 101, "unrelated");
    storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 13), etException)->Post();
    storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 20), etCustom)->Post();
    ASSERT_EQ(storage.RecordCount(), 4);
    int deleted = 0;
    storage.OnEventDeleted = [&](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) { ++deleted; };
    pattern->Delete();
    // The pattern and its two dependent records are reported one by one, while the fourth record,
    // unrelated to the series, stays.
    EXPECT_EQ(deleted, 3);
    ASSERT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "unrelated");
}

TEST_F(CoreEditing, RemoveRecurrenceLeavesAPlainEvent) {
    TSchedulerEvent* plain = AddEvent(storage, 100, 101, "plain");
    posts = 0;
    plain->RemoveRecurrence();
    EXPECT_EQ(posts, 0);

    TSchedulerEvent* pattern = Weekly();
    pattern->BeginEditing();
    // Recurrence 0 and count 4 differ from the defaults 1 and -1, so the checks at the end can
    // tell a reset from values that were left alone.
    pattern->RecurrenceInfo().SetRecurrence(0);
    pattern->RecurrenceInfo().SetCount(4);
    pattern->EndEditing();
    storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 13), etException)->Post();
    storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 20), etException)->Post();
    ASSERT_TRUE(pattern->HasExceptions());
    pattern->RemoveRecurrence();
    // The two exceptions are gone. What remains is the plain event and the former pattern, which
    // lives on as an ordinary event.
    EXPECT_EQ(storage.RecordCount(), 2);
    EXPECT_EQ(pattern->EventType(), etNone);
    EXPECT_FALSE(pattern->HasExceptions());
    EXPECT_EQ(pattern->RecurrenceInfo().Recurrence(), 1);
    EXPECT_EQ(pattern->RecurrenceInfo().Count(), -1);
}

TEST_F(CoreEditing, MoveToKeepsTheDurationInOnePost) {
    TSchedulerEvent* event = AddEvent(storage, At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 30));
    posts = 0;
    // The event lasts 90 minutes, so a start at 14:00 gives a finish at 15:30. Start and finish go
    // out together, so a handler does not see a half-moved event.
    event->MoveTo(At(2024, 5, 7, 14, 0));
    EXPECT_EQ(posts, 1);
    ExpectSameMinute(event->Start(), At(2024, 5, 7, 14, 0));
    ExpectSameMinute(event->Finish(), At(2024, 5, 7, 15, 30));
}

TEST_F(CoreEditing, RecordRemovedDuringAPostDetachesTheEvent) {
    TSchedulerEvent* victim = AddEvent(storage, 100, 101, "victim");
    TSchedulerEvent* other = AddEvent(storage, 100, 101, "other");
    // A handler that deletes records while the post runs.
    storage.OnEventModified = [&](TCustomSchedulerStorage* s, TSchedulerEvent* e, bool&) {
        // Deletes the record through the data controller, behind the back of the event that is
        // being posted.
        if (e == victim)
            s->DataController().DeleteRecords({victim->RecordIndex()});
    };
    victim->SetCaption("changed");
    // The event object outlives its record and is marked as detached. If it kept its old index,
    // the next write would land in the record that moved up into its place.
    EXPECT_EQ(victim->RecordIndex(), kDetachedRecordIndex);
    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.GetEvent(0), other);
    EXPECT_EQ(other->Caption(), "other");
    victim->SetCaption("ignored"); // writes nowhere
    EXPECT_EQ(other->Caption(), "other");
    // From here on victim points to freed memory and must not be used.
    storage.FullRefresh(); // the detached event is freed now
    EXPECT_EQ(storage.GetEventCount(), 1);
}

TEST_F(CoreEditing, RecordsAddedDuringAPostLeaveTheEventAttached) {
    TSchedulerEvent* event = AddEvent(storage, 100, 101, "before");
    storage.OnEventModified = [](TCustomSchedulerStorage* s, TSchedulerEvent*, bool&) {
        s->DataController().AppendRecord();
    };
    // A record added during the post goes to the end, so the event keeps index 0 and its caption
    // still goes to the right record.
    event->SetCaption("after");
    EXPECT_EQ(event->RecordIndex(), 0);
    EXPECT_EQ(event->Caption(), "after");
    EXPECT_EQ(storage.GetEventCount(), 2);
}

TEST_F(CoreEditing, AnEventDeletedByAHandlerDuringItsOwnPostIsNotFreedUnderIt) {
    TSchedulerEvent* victim = AddEvent(storage, 100, 101, "victim");
    TSchedulerEvent* other = AddEvent(storage, 100, 101, "other");
    storage.OnEventModified = [&](TCustomSchedulerStorage*, TSchedulerEvent* e, bool&) {
        if (e == victim) {
            // Delete runs inside the post of the same event. Its object has to stay alive until
            // SetCaption has returned, although the record is already gone.
            victim->Delete();
            other->Delete();
        }
    };
    victim->SetCaption("changed"); // returns into a live object
    EXPECT_EQ(victim->RecordIndex(), kDetachedRecordIndex);
    EXPECT_FALSE(victim->IsEditing());
    EXPECT_EQ(storage.RecordCount(), 0);
    EXPECT_EQ(storage.GetEventCount(), 0);
}

TEST_F(CoreEditing, DeleteExceptionsEmptiesTheChain) {
    TSchedulerEvent* pattern = Weekly();
    storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 13), etException)->Post();
    storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 20), etCustom)->Post();
    // Both kinds of dependent record go, the left-out date and the changed one. The pattern
    // remains a pattern, unlike after RemoveRecurrence.
    pattern->DeleteExceptions();
    EXPECT_FALSE(pattern->HasExceptions());
    EXPECT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(pattern->EventType(), etPattern);
}

} // namespace
} // namespace kelmo
