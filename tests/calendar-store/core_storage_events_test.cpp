/*
 * Exercises the life of events in the store: creating, posting, editing, listing by time range and
 * deleting, with recurring series included. An event from createEvent() stays outside the event
 * list and the record table until Post() or the closing of the outermost update bracket gives it a
 * record. Handlers can refuse an insertion or a deletion by setting handled, and listeners hear of
 * a whole bracket once. GetEvents fills a separate list with copies that point back to their
 * stored events, and expands patterns into occurrences on the way. Tests that install handlers do
 * so after setting up the events those handlers should not see.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/core/event_list.h"
#include "tests/calendar-store/core_test_support.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace kelmo {
namespace {

using namespace test;

class CoreStorageEvents : public ::testing::Test {
protected:
    // Declared before the store, which receives its address: members are destroyed in reverse
    // order, so the clock outlives the store.
    FixedClock clock;
    TestStorage storage{&clock};

    TSchedulerEvent* MakePattern(double start, double finish, const std::string& caption) {
        return AddPattern(storage, start, finish, caption);
    }
    // Makes the stored exception for one occurrence of a weekly pattern. Assign comes first
    // because the setters after it replace what was copied. The times move by 7 days per index, so
    // index 2 of a pattern starting on 6 May lies on 20 May. ParentID and the recurrence index tie
    // the event to its pattern; the type decides whether it stands for a deleted occurrence
    // (etException) or a changed one (etCustom).
    TSchedulerEvent* MakeException(TSchedulerEvent* pattern, int index, TEventType type) {
        TSchedulerEvent* event = storage.createEvent();
        event->Assign(*pattern);
        event->SetStart(pattern->Start() + 7 * index);
        event->SetFinish(pattern->Finish() + 7 * index);
        event->SetRecurrenceIndex(index);
        event->SetParentID(pattern->ID());
        event->SetEventType(type);
        event->Post();
        return event;
    }
};

// New events wait outside the list and the table until EndUpdate posts them from the last made to
// the first. So "second" gets position 0 and ID 1, "first" position 1 and ID 2. Code that relies
// on creation order has to post each event itself.
TEST_F(CoreStorageEvents, UnpostedEventsArePostedByTheBracketLastMadeFirst) {
    storage.BeginUpdate();
    TSchedulerEvent* first = storage.createEvent();
    first->SetCaption("first");
    TSchedulerEvent* second = storage.createEvent();
    second->SetCaption("second");
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.RecordCount(), 0);
    storage.EndUpdate();

    ASSERT_EQ(storage.GetEventCount(), 2);
    EXPECT_EQ(storage.GetEvent(0), second);
    EXPECT_EQ(storage.GetEvent(1), first);
    EXPECT_EQ(second->ID().ToInt(), 1);
    EXPECT_EQ(first->ID().ToInt(), 2);
    EXPECT_FALSE(first->IsNewEvent());
    EXPECT_FALSE(first->IsEditing());
    EXPECT_EQ(storage.CaptionField()->GetValue(1).StringRef(), "first");
}

// Setting handled in OnEventInserted refuses the event: Post() returns false and destroys it, so
// the pointer must not be used afterwards. The second half takes the other way in, where EndUpdate
// does the posting, and must leave no waiting event behind either.
TEST_F(CoreStorageEvents, AVetoedInsertDiscardsTheEventAtOnce) {
    int inserted = 0;
    storage.OnEventInserted = [&](TCustomSchedulerStorage*, TSchedulerEvent*, bool& handled) {
        ++inserted;
        handled = true;
    };
    TSchedulerEvent* event = storage.createEvent();
    event->SetCaption("refused");
    EXPECT_FALSE(event->Post()); // event is gone now
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.NewEventCount(), 0);
    EXPECT_EQ(storage.RecordCount(), 0);

    storage.BeginUpdate();
    storage.createEvent();
    storage.EndUpdate();
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.NewEventCount(), 0);
}

// Cancel() on an event that was never posted removes it from the waiting ones. The empty bracket
// afterwards would post it if it were still there.
TEST_F(CoreStorageEvents, CancelledNewEventLeavesTheStore) {
    TSchedulerEvent* event = storage.createEvent();
    event->SetCaption("never");
    event->Cancel();
    EXPECT_EQ(storage.NewEventCount(), 0);
    storage.BeginUpdate();
    storage.EndUpdate();
    EXPECT_EQ(storage.RecordCount(), 0);
}

TEST_F(CoreStorageEvents, GetEventsIncludesBothEndsOfTheRange) {
    AddEvent(storage, At(2024, 5, 10, 9, 0), At(2024, 5, 10, 10, 0), "ends at ten");
    AddEvent(storage, At(2024, 5, 10, 10, 0), At(2024, 5, 10, 11, 0), "starts at ten");
    AddEvent(storage, At(2024, 5, 10, 8, 0), At(2024, 5, 10, 9, 59), "ends before");
    TSchedulerFilteredEventList list;
    // A range of zero length at ten o'clock finds both the event that ends then and the one that
    // starts then; the one ending at 9:59 is left out.
    const double ten = At(2024, 5, 10, 10, 0);
    ASSERT_TRUE(storage.GetEvents(list, ten, ten));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetEvent(0)->Caption(), "ends at ten");
    EXPECT_EQ(list.GetEvent(1)->Caption(), "starts at ten");
    EXPECT_EQ(list.GetEvent(0)->Source(), storage.GetEvent(0));

    // The filter is asked for each event that would be listed, and clearing accept drops it from
    // the result without touching the store.
    storage.SetOnFilterEvent([](TCustomSchedulerStorage*, TSchedulerEvent* e, bool& accept) {
        accept = e->Caption() != "ends at ten";
    });
    storage.GetEvents(list, ten, ten);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEvent(0)->Caption(), "starts at ten");
    // The return value tells whether the range holds an event at all; here it lies a day later, so
    // the call answers false.
    EXPECT_FALSE(storage.GetEvents(list, At(2024, 5, 11, 0, 0), At(2024, 5, 12, 0, 0)));
}

TEST_F(CoreStorageEvents, GetEventsFollowsEveryChangeOfTheEvents) {
    TSchedulerEvent* moving = AddEvent(storage, At(2024, 5, 10, 9, 0), At(2024, 5, 10, 10, 0), "m");
    AddEvent(storage, At(2024, 1, 1, 0, 0), At(2024, 12, 31, 0, 0), "all year");
    TSchedulerFilteredEventList list;
    const double day = EncodeDate(2024, 5, 10);
    storage.GetEvents(list, day, day + 1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetEvent(0)->Caption(), "m"); // list order, not time order

    // A result found for the same range before must not be reused: the move to June takes the
    // event out of the day, while the one that spans the year stays.
    moving->MoveTo(At(2024, 6, 1, 9, 0));
    storage.GetEvents(list, day, day + 1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEvent(0)->Caption(), "all year");

    moving->BeginEditing(); // an edit in progress is listed as it stands
    moving->SetStart(At(2024, 5, 10, 12, 0));
    moving->SetFinish(At(2024, 5, 10, 13, 0));
    storage.GetEvents(list, day, day + 1);
    EXPECT_EQ(list.GetCount(), 2);
    // Cancelling brings back the June times from the record, so the event leaves the day again.
    moving->Cancel();
    storage.GetEvents(list, day, day + 1);
    EXPECT_EQ(list.GetCount(), 1);

    // These writes go straight into the record, past the event's own setters, and the listing must
    // still notice them. The event now runs from 6:00 (0.25) to 12:00 (0.5) on the day asked for.
    storage.FinishField()->SetValue(moving->RecordIndex(), Variant::Date(day + 0.5));
    storage.StartField()->SetValue(moving->RecordIndex(), Variant::Date(day + 0.25));
    storage.GetEvents(list, day, day + 1);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(CoreStorageEvents, GetEventsByResource) {
    TSchedulerEvent* ann = AddEvent(storage, 100.4, 100.5, "ann");
    ann->SetResourceID(Variant("Ann"));
    TSchedulerEvent* both = AddEvent(storage, 100.4, 100.5, "both");
    both->SetResourceID(Variant::Array({Variant("Ann"), Variant("Bob")}));
    AddEvent(storage, 100.4, 100.5, "nobody");
    TSchedulerFilteredEventList list;
    // A single resource matches when it is among those of the event, so Bob finds the shared one.
    // An array asks for events of either resource, and a call without a resource applies no such
    // filter, which brings in "nobody" as well.
    storage.GetEvents(list, 100, 101, Variant("Bob"));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEvent(0)->Caption(), "both");
    storage.GetEvents(list, 100, 101, Variant::Array({Variant("Ann"), Variant("Bob")}));
    EXPECT_EQ(list.GetCount(), 2); // "both" once
    storage.GetEvents(list, 100, 101);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(CoreStorageEvents, PatternsExpandAroundTheirExceptions) {
    // Occurrences fall on 6, 13, 20 and 27 May. Number 1 is deleted and number 2 has its own
    // event, so the range up to 24 May gives two entries: number 0 from the pattern and "moved"
    // from its own record.
    TSchedulerEvent* pattern = MakePattern(At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "weekly");
    MakeException(pattern, 1, etException);
    TSchedulerEvent* custom = MakeException(pattern, 2, etCustom);
    custom->SetCaption("moved");
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, EncodeDate(2024, 5, 6), EncodeDate(2024, 5, 24));
    ASSERT_EQ(list.GetCount(), 2);
    // The custom occurrence is listed on its own; occurrences 0 and 3 come
    // from the pattern, occurrence 1 is deleted.
    std::vector<std::string> seen;
    for (int i = 0; i < list.GetCount(); ++i)
        seen.push_back(list.GetEvent(i)->Caption());
    EXPECT_EQ(seen, (std::vector<std::string>{"weekly", "moved"}));
    TSchedulerControlEvent* occurrence = list.GetEvent(0);
    EXPECT_EQ(occurrence->EventType(), etOccurrence);
    EXPECT_EQ(occurrence->RecurrenceIndex(), 0);
    EXPECT_EQ(occurrence->Pattern(), pattern);
    EXPECT_TRUE(VarEquals(occurrence->ParentID(), pattern->ID()));
    // Exceptions do not renumber the series: 27 May is 6 May plus 3 times 7 days, so it remains
    // occurrence 3 although 1 and 2 have records of their own.
    storage.GetEvents(list, EncodeDate(2024, 5, 27), EncodeDate(2024, 5, 28));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEvent(0)->RecurrenceIndex(), 3);
    ExpectSameMinute(list.GetEvent(0)->Start(), At(2024, 5, 27, 9, 0));
}

TEST_F(CoreStorageEvents, GetEventByIdComparesNumbersByValue) {
    AddEvent(storage, 100, 100.1, "one");
    AddEvent(storage, 100, 100.1, "two");
    // As if read back from a stream, where a small ID comes back 8 bits wide.
    storage.DataController().SetRecordID(1, Variant::Int8(5));
    // The ID was written to the table behind the events' backs, so the store is refreshed before
    // the lookup. The search then compares by value and not by width: 5 finds the 8-bit 5, and a
    // 64-bit 1 finds ID 1. Null matches no event.
    storage.FullRefresh();
    TSchedulerEvent* found = storage.GetEventByID(Variant(5));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Caption(), "two");
    EXPECT_EQ(storage.GetEventByID(Variant::Int64(1))->Caption(), "one");
    EXPECT_EQ(storage.GetEventByID(Variant(6)), nullptr);
    EXPECT_EQ(storage.GetEventByID(Variant::Null()), nullptr);
}

TEST_F(CoreStorageEvents, DeletingAPatternTakesItsExceptionsInOneBracket) {
    TSchedulerEvent* pattern = MakePattern(At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "P");
    MakeException(pattern, 1, etException)->SetCaption("E1");
    MakeException(pattern, 2, etCustom)->SetCaption("E2");
    AddEvent(storage, 100, 101, "other");
    ASSERT_EQ(storage.RecordCount(), 4);
    // The chain holds the pattern's two exceptions, not the pattern itself.
    ASSERT_EQ(pattern->GetRecurrenceChain().size(), 2u);

    std::vector<std::string> deleted;
    storage.OnEventDeleted = [&](TCustomSchedulerStorage*, TSchedulerEvent* e, bool&) {
        deleted.push_back(e->Caption());
    };
    CountingListener listener;
    // Added after the setup, so that only the notices of the deletion are counted: one for the
    // three events together.
    storage.AddListener(&listener);
    pattern->Delete();
    EXPECT_EQ(listener.changed, 1);
    EXPECT_EQ(deleted, (std::vector<std::string>{"P", "E2", "E1"})); // chain order
    ASSERT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "other");
    storage.RemoveListener(&listener);
}

// Setting handled in OnEventDeleted refuses the deletion. The record stays and so does the event
// object, hence the pointer is still good after Delete().
TEST_F(CoreStorageEvents, ARefusedDeletionKeepsTheEvent) {
    TSchedulerEvent* event = AddEvent(storage, 100, 101, "keep");
    storage.OnEventDeleted = [](TCustomSchedulerStorage*, TSchedulerEvent*, bool& handled) {
        handled = true;
    };
    event->Delete();
    EXPECT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(storage.GetEvent(0), event);
}

// Deleting many events at once: one notice, the records gone, the events that
// stay in their order with positions that name them, a refused one kept.
TEST_F(CoreStorageEvents, DeleteEventsTakesManyInOneBracketAndKeepsTheRestInOrder) {
    AddEvent(storage, 100, 101, "a");
    TSchedulerEvent* b = AddEvent(storage, 100, 101, "b");
    TSchedulerEvent* pattern = MakePattern(At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "P");
    TSchedulerEvent* moved = MakeException(pattern, 2, etCustom);
    moved->SetCaption("P moved");
    AddEvent(storage, 100, 101, "c");
    TSchedulerEvent* d = AddEvent(storage, 100, 101, "d");
    TSchedulerEvent* e = AddEvent(storage, 100, 101, "refused");
    storage.OnEventDeleted = [](TCustomSchedulerStorage*, TSchedulerEvent* event, bool& handled) {
        handled = event->Caption() == "refused";
    };
    CountingListener listener;
    storage.AddListener(&listener);

    // The list is not in store order and does not name "P moved", which goes along with its
    // pattern. Of seven events a, c and the refused one stay; c moves from position 4 to 1,
    // "refused" from 6 to 2, and ListIndex() must follow.
    storage.DeleteEvents({b, d, e, pattern});

    EXPECT_EQ(listener.changed, 1);
    std::vector<std::string> left;
    for (int index = 0; index < storage.GetEventCount(); ++index) {
        EXPECT_EQ(storage.GetEvent(index)->ListIndex(), index);
        left.push_back(storage.GetEvent(index)->Caption());
    }
    EXPECT_EQ(left, (std::vector<std::string>{"a", "c", "refused"}));
    EXPECT_EQ(storage.RecordCount(), 3);
    EXPECT_EQ(storage.UpdateCount(), 0);
    storage.RemoveListener(&listener);
}

TEST_F(CoreStorageEvents, ClearEmptiesTheStoreAndEndsWhenRefused) {
    TSchedulerEvent* pattern = MakePattern(At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "P");
    MakeException(pattern, 1, etCustom);
    AddEvent(storage, 100, 101);
    // Deleting the pattern takes its exception along, so the list can shrink by more than one at a
    // step; Clear has to cope with that. The empty table then starts its IDs at 1 again.
    storage.Clear();
    EXPECT_EQ(storage.RecordCount(), 0);
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.DataController().NextRecordID(), 1);

    AddEvent(storage, 100, 101, "a");
    AddEvent(storage, 100, 101, "b");
    storage.OnEventDeleted = [](TCustomSchedulerStorage*, TSchedulerEvent* e, bool& handled) {
        handled = e->Caption() == "b";
    };
    // A refused event must not keep Clear trying forever: it deletes what it can, closes its
    // bracket and raises EScheduler. FAIL() returns from the test, so the checks below run only if
    // the exception came.
    try {
        storage.Clear();
        FAIL() << "Clear must report the event it could not delete";
    } catch (const EScheduler&) {
    }
    EXPECT_EQ(storage.UpdateCount(), 0);
    ASSERT_EQ(storage.RecordCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "b");
}

TEST_F(CoreStorageEvents, CustomOccurrenceKeepsNullWhereItFollowsItsPattern) {
    TSchedulerEvent* pattern = MakePattern(At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "Weekly");
    TSchedulerEvent* custom = MakeException(pattern, 1, etCustom);
    const int caption = storage.CaptionField()->Index();
    // Null in a custom occurrence's record means that the value is taken from the pattern. Writing
    // the field directly sets up this state, since SetCaption stores a text.
    storage.CaptionField()->SetValue(custom->RecordIndex(), Variant::Null());
    custom->SetCaption("Changed");
    EXPECT_EQ(storage.CaptionField()->GetValue(custom->RecordIndex()).StringRef(), "Changed");
    custom->SetCaption("Weekly");
    // Back to the pattern's text while the record holds a text of its own:
    // the record takes the new text.
    EXPECT_EQ(storage.GetValue(custom->RecordIndex(), caption).StringRef(), "Weekly");

    storage.CaptionField()->SetValue(custom->RecordIndex(), Variant::Null());
    custom->BeginEditing();
    custom->SetLocation("elsewhere");
    // The record is null here and the new text equals the pattern's, so ending the edit leaves
    // null in place and the caption goes on following the pattern. The location differs and is
    // stored.
    custom->SetEditValue(caption, Variant("Weekly"));
    custom->EndEditing();
    EXPECT_TRUE(storage.GetValue(custom->RecordIndex(), caption).IsNull());
    EXPECT_EQ(storage.LocationField()->GetValue(custom->RecordIndex()).StringRef(), "elsewhere");
}

TEST_F(CoreStorageEvents, AFailureInsideTheOutermostEndUpdateReachesTheCaller) {
    AddEvent(storage, 100, 101, "kept");
    storage.OnEventInserted = [](TCustomSchedulerStorage*, TSchedulerEvent*, bool&) {
        throw std::runtime_error("handler failed");
    };
    storage.BeginUpdate();
    storage.createEvent()->SetCaption("fails");
    // Inside the bracket the deletion is only marked. EndUpdate posts the new event, whose handler
    // throws, and must still carry out the deletion and release both the update and the table lock
    // before the exception reaches the caller.
    storage.GetEvent(0)->Delete();
    EXPECT_THROW(storage.EndUpdate(), std::runtime_error);
    EXPECT_EQ(storage.UpdateCount(), 0);
    EXPECT_EQ(storage.DataController().LockCount(), 0);
    EXPECT_EQ(storage.RecordCount(), 0); // the marked deletion still happened
    storage.OnEventInserted = nullptr;
    AddEvent(storage, 100, 101, "later");
    // One event, not two: the one whose insertion failed does not return with a later post, and
    // the store is usable again.
    EXPECT_EQ(storage.GetEventCount(), 1);
}

TEST_F(CoreStorageEvents, CreateOccurrenceMakesAnUnpostedExceptionForThatDay) {
    TSchedulerEvent* pattern = MakePattern(At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "P");
    // 13 May does have an occurrence, so null comes from the type etNone. In the next call the
    // type is fine, but 14 May is a Tuesday and the series runs on Mondays.
    EXPECT_EQ(storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 13), etNone), nullptr);
    EXPECT_EQ(storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 14), etException), nullptr);
    // Only the day of the given time counts: 15:00 finds the occurrence of 13 May, and the event
    // gets the pattern's 9:00. It is not posted yet, so the caller has to Post() or Cancel() it.
    TSchedulerEvent* event = storage.CreateOccurrence(pattern, At(2024, 5, 13, 15, 0), etCustom);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->IsNewEvent());
    EXPECT_EQ(event->EventType(), etCustom);
    EXPECT_EQ(event->RecurrenceIndex(), 1);
    EXPECT_EQ(event->Pattern(), pattern);
    ExpectSameMinute(event->Start(), At(2024, 5, 13, 9, 0));
    event->Post();
    EXPECT_EQ(pattern->GetRecurrenceChain(), std::vector<TSchedulerEvent*>{event});
    // Occurrence 1 now has a record of its own and is passed over.
    TSchedulerEvent* next = storage.CreateOccurrence(pattern, EncodeDate(2024, 5, 20), etException);
    ASSERT_NE(next, nullptr);
    // The number still counts from the start of the series, so the occurrence of 20 May is 2 even
    // though 1 has its own record.
    EXPECT_EQ(next->RecurrenceIndex(), 2);
    next->Cancel();
}

} // namespace
} // namespace kelmo
