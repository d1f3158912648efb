/*
 * These tests drive a cached event list the way a view does and check what reaches the store when
 * its copies are edited, dragged, created or deleted. A fill announces the refill, sets the range
 * and lets the store put copies into the list. A drag selects a copy, announces the edit and makes
 * clones; the clones are then moved and either posted, as a move or as a copy, or cancelled. The
 * store can be told to fail on one field, which shows what is left behind when a post breaks off
 * halfway.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/lists/cached_event_list.h"
#include "calendar-store/resources/resources.h"
#include "tests/calendar-store/lists_test_support.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

// An event whose writes of one field fail while the store says so.
class FailingEvent : public TSchedulerEvent {
public:
    FailingEvent(TCustomSchedulerStorage* storage, int recordIndex, const int& failField)
        : TSchedulerEvent(storage, recordIndex), failField_(failField) {}
    // Throws before the base call, so the failing field keeps its old value while fields written
    // earlier in the same post have already gone through. That leaves the half-written event the
    // failure tests need.
    void SetValueByIndex(int index, const Variant& value) override {
        if (index == failField_)
            throw std::runtime_error("write failed");
        TSchedulerEvent::SetValueByIndex(index, value);
    }

private:
    // A reference to the store's own member, not a copy of its value: a test can turn failing on
    // or off after the events were created. The store must therefore outlive its events.
    const int& failField_;
};

class FailingStorage : public DailyStorage {
public:
    using DailyStorage::DailyStorage;
    // Holds the index of the field whose writes fail; -1 means that writes go through. Tests set
    // it just before the post under test and put it back afterwards.
    int failField = -1;

protected:
    // Events the store makes through this factory are bound to its failField, so stored events and
    // new ones built during a post fail alike.
    TSchedulerEvent* CreateEventObject(int recordIndex) override {
        return new FailingEvent(this, recordIndex, failField);
    }
};

class ListsCachedList : public ::testing::Test {
protected:
    // Declaration order matters here: the store takes the clock's address, and members are
    // destroyed in reverse, so the list and its copies go before the store, and the store before
    // the clock.
    FixedClock clock;
    FailingStorage storage{&clock};
    TSchedulerCachedEventList list;
    CountingListener listener;
    const double day = EncodeDate(2024, 5, 10);
    // Times are doubles counted in days, so an hour is 1/24 and day + 9 * hour is 09:00.
    const double hour = 1.0 / 24;

    void SetUp() override { storage.AddListener(&listener); }
    // The listener is declared after the store and so destroyed before it; taking it off here
    // keeps the store from holding a pointer to a dead listener.
    void TearDown() override { storage.RemoveListener(&listener); }

    // Keeps the order a view uses: announce the refill, set the range, then list. The old copies
    // are freed by a refill, so tests look their events up again instead of keeping pointers
    // across it.
    void Fill(double start, double finish) {
        list.BeforeUpdate();
        list.SetSelStart(start);
        list.SetSelFinish(finish);
        storage.GetEvents(list, start, finish);
    }
    // Returns the first copy with that caption, or null, which the visibility tests use as the
    // sign that an event is hidden. Captions must be distinct within a test for the result to be
    // clear.
    TSchedulerControlEvent* Find(const std::string& caption) {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetItem(i)->Caption() == caption)
                return list.GetItem(i);
        }
        return nullptr;
    }
    // Selects the copy and makes its clone, as a view does when a drag starts.
    TSchedulerControlEvent* StartDrag(TSchedulerControlEvent* copy) {
        // A shift state of 0 acts as a plain click and replaces the selection, so exactly one
        // clone is expected below.
        list.SelectionAdd(copy, 0);
        list.BeforeEditing(copy, true);
        TSchedulerFilteredEventList& clones = list.CreateClones();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a helper that returns a pointer.
        EXPECT_EQ(clones.GetCount(), 1);
        return clones.GetEvent(0);
    }
};

TEST_F(ListsCachedList, DroppingADraggedEventMovesItWithOneNotice) {
    TSchedulerEvent* stored = AddEvent(storage, day + 9 * hour, day + 10 * hour, "meeting");
    Fill(day, day + 1);
    TSchedulerControlEvent* copy = Find("meeting");
    TSchedulerControlEvent* clone = StartDrag(copy);
    EXPECT_TRUE(copy->HasClone());
    EXPECT_TRUE(list.CloneMode());
    EXPECT_TRUE(list.IsSelected(clone));
    EXPECT_FALSE(list.IsSelected(copy)); // sources are not kept selected
    // The source copy stays in the list beside its clone, hence 2 for a single stored event.
    EXPECT_EQ(list.GetAbsoluteCount(), 2);

    clone->MoveTo(day + 14 * hour);
    // Reset after the set-up, so that only notices sent by the post are counted.
    listener.changed = 0;
    list.PostClones(false);
    EXPECT_EQ(listener.changed, 1);
    EXPECT_DOUBLE_EQ(stored->Start(), day + 14 * hour);
    // MoveTo shifts the whole event: 09:00 to 10:00 becomes 14:00 to 15:00, keeping its one hour.
    EXPECT_DOUBLE_EQ(stored->Finish(), day + 15 * hour);
    EXPECT_EQ(storage.GetEventCount(), 1);
    EXPECT_FALSE(list.CloneMode());
    EXPECT_FALSE(copy->HasClone());
    EXPECT_EQ(list.Selection().GetCount(), 0);

    Fill(day, day + 1);
    // The refill made new copies, so the last edited event has to be found again among them rather
    // than remembered by pointer.
    EXPECT_EQ(list.LastEditedEvent(), Find("meeting"));
}

TEST_F(ListsCachedList, MovingAnOccurrenceMakesACustomOccurrenceOfTheSeries) {
    TSchedulerEvent* pattern = AddPattern(storage, day + 9 * hour, day + 10 * hour, "daily");
    // The range stays within one day, which holds a single occurrence of the daily series.
    Fill(day, day + 0.99);
    ASSERT_EQ(list.GetCount(), 1);
    TSchedulerControlEvent* clone = StartDrag(list.GetItem(0));
    clone->MoveTo(day + 11 * hour);
    list.PostClones(false);

    // The pattern plus one new record: the moved occurrence gets a record of its own, tied to the
    // series by parent ID and occurrence number 0, while the pattern keeps its 09:00 start.
    ASSERT_EQ(storage.GetEventCount(), 2);
    TSchedulerEvent* custom = storage.GetEvent(1);
    EXPECT_EQ(custom->EventType(), etCustom);
    EXPECT_TRUE(VarEquals(custom->ParentID(), pattern->ID()));
    EXPECT_EQ(custom->RecurrenceIndex(), 0);
    EXPECT_DOUBLE_EQ(custom->Start(), day + 11 * hour);
    EXPECT_DOUBLE_EQ(pattern->Start(), day + 9 * hour);

    Fill(day, day + 0.99);
    // Still one copy, since the custom record takes the place of occurrence 0 instead of showing
    // beside it.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->EventType(), etCustom);
    EXPECT_EQ(list.LastEditedEvent(), list.GetItem(0));
}

TEST_F(ListsCachedList, CopyDraggingAnOccurrenceMakesAPlainEventAndLeavesTheSeries) {
    TSchedulerEvent* pattern = AddPattern(storage, day + 9 * hour, day + 10 * hour, "daily");
    Fill(day, day + 0.99);
    TSchedulerControlEvent* clone = StartDrag(list.GetItem(0));
    clone->MoveTo(day + 15 * hour);
    // Passing true posts the clone as a copy. The new record has no tie to the series, so no
    // exception is recorded and occurrence 0 goes on being listed.
    list.PostClones(true);

    ASSERT_EQ(storage.GetEventCount(), 2);
    TSchedulerEvent* copy = storage.GetEvent(1);
    EXPECT_EQ(copy->EventType(), etNone);
    EXPECT_DOUBLE_EQ(copy->Start(), day + 15 * hour);
    EXPECT_FALSE(pattern->HasExceptions());

    Fill(day, day + 0.99);
    EXPECT_EQ(list.GetCount(), 2); // the occurrence is still there
}

TEST_F(ListsCachedList, CopyDraggingAPlainEventMakesANewOne) {
    TSchedulerEvent* stored = AddEvent(storage, day + 9 * hour, day + 10 * hour, "meeting");
    Fill(day, day + 1);
    StartDrag(Find("meeting"))->MoveTo(day + 12 * hour);
    list.PostClones(true);
    ASSERT_EQ(storage.GetEventCount(), 2);
    EXPECT_DOUBLE_EQ(stored->Start(), day + 9 * hour);
    EXPECT_EQ(storage.GetEvent(1)->Caption(), "meeting");
    EXPECT_DOUBLE_EQ(storage.GetEvent(1)->Start(), day + 12 * hour);
}

TEST_F(ListsCachedList, NewEventMadeInPlaceIsSelectedAfterTheRefill) {
    AddEvent(storage, day + 9 * hour, day + 10 * hour, "existing");
    Fill(day, day + 1);
    // The fresh copy lives only in the list until PostEvent creates its stored event, so the
    // absolute count rises to 2 while the store still has one event.
    TSchedulerControlEvent* fresh = list.CreateEvent();
    EXPECT_EQ(list.GetAbsoluteCount(), 2);
    fresh->SetCaption("new");
    fresh->SetStart(day + 13 * hour);
    fresh->SetFinish(day + 14 * hour);
    list.PostEvent(fresh);
    ASSERT_EQ(storage.GetEventCount(), 2);
    // Nothing may stay pending: the event has moved from the store's new events to its posted
    // ones.
    EXPECT_EQ(storage.NewEventCount(), 0);

    Fill(day, day + 1);
    ASSERT_EQ(list.Selection().GetCount(), 1);
    EXPECT_EQ(list.Selection().GetItem(0)->Caption(), "new");
    // Only the next refill selects it.
    list.Selection().Clear();
    Fill(day, day + 1);
    EXPECT_EQ(list.Selection().GetCount(), 0);
}

TEST_F(ListsCachedList, BrandNewCopyDraggedAndDroppedBecomesANewEvent) {
    Fill(day, day + 1);
    TSchedulerControlEvent* fresh = list.CreateEvent();
    fresh->SetCaption("fresh");
    fresh->SetStart(day + 9 * hour);
    fresh->SetFinish(day + 10 * hour);
    StartDrag(fresh)->MoveTo(day + 14 * hour);
    list.PostClones(false);

    ASSERT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.GetEvent(0)->Caption(), "fresh");
    EXPECT_EQ(storage.GetEvent(0)->EventType(), etNone);
    EXPECT_DOUBLE_EQ(storage.GetEvent(0)->Start(), day + 14 * hour);
    // Posting the clone also links the copy it was made from to the new record, so a later edit of
    // that copy has an event to write to.
    EXPECT_EQ(fresh->Source(), storage.GetEvent(0));
}

TEST_F(ListsCachedList, ACopyWhoseEventWasDeletedMeanwhileIsNotWrittenBack) {
    TSchedulerEvent* stored = AddEvent(storage, day + 9 * hour, day + 10 * hour, "meeting");
    Fill(day, day + 1);
    TSchedulerControlEvent* copy = Find("meeting");
    stored->Delete();
    // A null source alone does not mean a brand new copy. Here the event once existed, so posting
    // the copy or its clone must throw; creating a new event would bring the deleted one back.
    EXPECT_EQ(copy->Source(), nullptr);

    copy->SetCaption("renamed");
    EXPECT_THROW(list.PostEvent(copy), EScheduler);
    StartDrag(copy)->MoveTo(day + 14 * hour);
    EXPECT_THROW(list.PostClones(false), EScheduler);
    // Deleting, unlike posting, is accepted when the event is already gone, and the store stays
    // empty.
    list.DeleteEvent(copy);
    EXPECT_EQ(storage.GetEventCount(), 0);
    EXPECT_EQ(storage.NewEventCount(), 0);
}

TEST_F(ListsCachedList, BrandNewCopyIsDroppedWithoutTouchingTheStore) {
    Fill(day, day + 1);
    TSchedulerControlEvent* fresh = list.CreateEvent();
    list.DeleteEvent(fresh);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetAbsoluteCount(), 0);
    EXPECT_EQ(storage.GetEventCount(), 0);
}

TEST_F(ListsCachedList, HiddenResourcesHideTheirEvents) {
    TSchedulerStorageResourceItem* ann = storage.Resources().Items().Add();
    ann->SetResourceID(Variant("Ann"));
    TSchedulerStorageResourceItem* bob = storage.Resources().Items().Add();
    bob->SetResourceID(Variant("Bob"));
    ann->SetVisible(false);
    AddEventWithResource(storage, day + 0.3, day + 0.4, Variant("Ann"))->SetCaption("ann");
    AddEventWithResource(storage, day + 0.3, day + 0.4, Variant("Bob"))->SetCaption("bob");
    AddEvent(storage, day + 0.5, day + 0.6, "nobody");
    AddEventWithResource(storage, day + 0.3, day + 0.4, Variant::Array({"Ann", "Bob"}))
        ->SetCaption("shared");
    // Occurrences follow the visibility of their pattern's resource, so hiding Ann hides the
    // series as well.
    AddPattern(storage, day + 0.7, day + 0.8, "ann's series")->SetResourceID(Variant("Ann"));

    Fill(day, day + 1);
    EXPECT_EQ(Find("ann"), nullptr);
    EXPECT_EQ(Find("ann's series"), nullptr);
    EXPECT_NE(Find("bob"), nullptr);
    // An event shared by several resources shows as long as one of them is visible; it goes only
    // when Bob is hidden too.
    EXPECT_NE(Find("shared"), nullptr);
    EXPECT_NE(Find("nobody"), nullptr);

    // What the list read of the events stays; which resources show does not.
    ann->SetVisible(true);
    Fill(day, day + 1);
    EXPECT_NE(Find("ann"), nullptr);
    EXPECT_NE(Find("ann's series"), nullptr);
    ann->SetVisible(false);

    bob->SetVisible(false);
    Fill(day, day + 1);
    EXPECT_EQ(Find("shared"), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_NE(Find("nobody"), nullptr);

    // With both resources hidden only the event without a resource was left, and this switch
    // removes that one as well.
    list.SetIncludeEventsWithoutResource(false);
    Fill(day, day + 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListsCachedList, ConflictWhileDragging) {
    AddEventWithResource(storage, day + 9 * hour, day + 10 * hour, Variant("Ann"))
        ->SetCaption("nine");
    AddEventWithResource(storage, day + 11 * hour, day + 12 * hour, Variant("Ann"))
        ->SetCaption("eleven");
    // The trailing 0 sets this event apart from the other two: being dragged over it must not
    // count as a conflict.
    TSchedulerEvent* free =
        AddEventWithResource(storage, day + 13 * hour, day + 14 * hour, Variant("Ann"), 0);
    free->SetCaption("free");
    Fill(day, day + 1);

    TSchedulerControlEvent* clone = StartDrag(Find("nine"));
    clone->MoveTo(day + 9.5 * hour); // over its own old place
    // The clone spans 09:30 to 10:30 and overlaps its source at 09:00 to 10:00. A move vacates
    // that place, so the source is left out of the test; a copy leaves it there.
    EXPECT_FALSE(list.HasConflict(false, false));
    EXPECT_TRUE(list.HasConflict(true, false)); // a copy would collide with the original
    clone->MoveTo(day + 10 * hour);             // touches both neighbours
    EXPECT_FALSE(list.HasConflict(false, false));
    clone->MoveTo(day + 10.5 * hour);
    // From 10:30 to 11:30 the clone overlaps the event at 11:00 by half an hour; at 10:00 to 11:00
    // it only touched it.
    EXPECT_TRUE(list.HasConflict(false, false));
    clone->MoveTo(day + 13 * hour); // over a free event
    EXPECT_FALSE(list.HasConflict(false, false));
    list.CancelClones();
    EXPECT_FALSE(Find("nine")->HasClone());

    // One selected copy and no clones: tested against the others in place.
    EXPECT_FALSE(list.HasConflict(false, false));
    // Shift adds to the selection, so two copies are now tested in place; 09:00 to 10:00 and 11:00
    // to 12:00 do not overlap.
    list.SelectionAdd(Find("eleven"), ssShift);
    EXPECT_FALSE(list.HasConflict(false, true));
}

TEST_F(ListsCachedList, FailedMoveLeavesTheStoredEventAsItWas) {
    TSchedulerEvent* stored = AddEvent(storage, day + 9 * hour, day + 10 * hour, "meeting");
    Fill(day, day + 1);
    StartDrag(Find("meeting"))->MoveTo(day + 14 * hour);
    storage.failField = storage.StartField()->Index();
    listener.changed = 0;
    EXPECT_THROW(list.PostClones(false), std::runtime_error);
    storage.failField = -1;

    EXPECT_FALSE(stored->IsEditing());
    EXPECT_DOUBLE_EQ(stored->Start(), day + 9 * hour);
    EXPECT_FALSE(list.CloneMode());
    // The update count must be balanced on the exception path too, or the store would stay locked
    // in an update after a failed drop.
    EXPECT_EQ(storage.UpdateCount(), 0);
    stored->SetCaption("still editable");
    EXPECT_EQ(stored->Caption(), "still editable");
}

TEST_F(ListsCachedList, HalfBuiltNewEventsAreFreedNotPostedLater) {
    AddPattern(storage, day + 9 * hour, day + 10 * hour, "daily");
    Fill(day, day + 0.99);
    StartDrag(list.GetItem(0))->MoveTo(day + 11 * hour);
    storage.failField = storage.StartField()->Index();
    // First path: the new record for the moved occurrence fails at its start field. The brand new
    // event below takes the second path and fails at its caption.
    EXPECT_THROW(list.PostClones(false), std::runtime_error);

    TSchedulerControlEvent* fresh = list.CreateEvent();
    storage.failField = storage.CaptionField()->Index();
    EXPECT_THROW(list.PostEvent(fresh), std::runtime_error);
    storage.failField = -1;

    EXPECT_EQ(storage.NewEventCount(), 0);
    // An empty update gives the store an occasion to post anything left over; the pattern must
    // still be the only event and the only record.
    storage.BeginUpdate();
    storage.EndUpdate();
    EXPECT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(storage.RecordCount(), 1);
}

TEST_F(ListsCachedList, UsedDaysAndEventsOfADay) {
    AddEvent(storage, day + 0.3, day + 0.4, "first day");
    AddEvent(storage, day + 2.3, day + 2.4, "third day");
    AddEvent(storage, day + 2.5, day + 2.6, "third day too");
    Fill(day, day + 3.99);
    std::vector<double> days;
    list.ExtractUsedDays(days);
    // Days come back as midnights in ascending order, once each: the two events of the third day
    // give one entry, and the empty days give none.
    EXPECT_EQ(days, (std::vector<double>{day, day + 2}));

    TSchedulerEventList onDay;
    list.ExtractEvents(day + 2, onDay);
    EXPECT_EQ(onDay.GetCount(), 2);
    // The same list is passed again without clearing it; its count falling from 2 to 0 shows that
    // ExtractEvents replaces the contents.
    list.ExtractEvents(day + 1, onDay);
    EXPECT_EQ(onDay.GetCount(), 0);
}

TEST_F(ListsCachedList, ClonesStayInTheListWhileDraggedOutOfTheRange) {
    AddEvent(storage, day + 9 * hour, day + 10 * hour, "meeting");
    Fill(day, day + 0.99);
    // The clone now lies three days after its source, so the next fill covers the clone's new
    // place but not the source's.
    StartDrag(Find("meeting"))->MoveTo(day + 3 + 9 * hour);
    // The view moves on to another day while the drag goes on.
    Fill(day + 3, day + 3.99);
    EXPECT_TRUE(list.CloneMode());
    ASSERT_EQ(list.Clones().GetCount(), 1);
    EXPECT_NE(Find("meeting"), nullptr); // the range kept the source
    EXPECT_TRUE(Find("meeting")->HasClone());
}

} // namespace
} // namespace kelmo
