/*
 * These tests cover the path from stored events to the copies a view shows: which events and
 * occurrences a range yields, where a copy gets its values, and how copies are ordered, matched
 * and selected. A listing fills a list with copies, and the next listing replaces them, so
 * anything that must last across listings works with keys instead of pointers. Reminder listings
 * and the store's filter handler are checked on the same kind of list. Each test builds its own
 * events in a store with a fixed clock.
 */
#include "calendar-store/core/event_list.h"
#include "calendar-store/lists/cached_event_list.h"
#include "calendar-store/lists/control_event_id.h"
#include "calendar-store/lists/event_order.h"
#include "calendar-store/lists/event_selection.h"
#include "calendar-store/reminders/reminders.h"
#include "tests/calendar-store/lists_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

class ListsEventList : public ::testing::Test {
protected:
    // Declared before the store, which holds its address, and so destroyed after it.
    FixedClock clock;
    DailyStorage storage{&clock};
    // A whole number of days, so added fractions are times of that day: 0.375 is 09:00 and 0.5 is
    // noon.
    const double day = EncodeDate(2024, 5, 10);
};

TEST_F(ListsEventList, PatternOccurrencesSkipThoseReplacedByRecords) {
    TSchedulerEvent* pattern = AddPattern(storage, day + 0.375, day + 0.4, "daily");
    // An exception record removes occurrence 1 and shows nothing itself; the custom record below
    // replaces occurrence 2 and shows in its place.
    AddOccurrenceRecord(storage, pattern, 1, etException);
    TSchedulerEvent* custom = AddOccurrenceRecord(storage, pattern, 2, etCustom);
    custom->SetCaption("moved");

    TSchedulerFilteredEventList list;
    // Occurrences 0, 1 and 2 (and the custom record) fall in the range.
    storage.GetEvents(list, day, day + 2.9);
    std::vector<int> occurrences;
    int customs = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        TSchedulerControlEvent* copy = list.GetEvent(i);
        if (copy->EventType() == etOccurrence) {
            occurrences.push_back(copy->RecurrenceIndex());
            EXPECT_TRUE(VarEquals(copy->ParentID(), pattern->ID()));
            EXPECT_EQ(copy->Pattern(), pattern);
        } else if (copy->EventType() == etCustom) {
            ++customs;
            EXPECT_EQ(copy->Caption(), "moved");
        }
    }
    EXPECT_EQ(occurrences, std::vector<int>{0});
    EXPECT_EQ(customs, 1);
    // Occurrence 0 and the custom record. Neither the pattern nor the exception is listed as an
    // event of its own.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(ListsEventList, RangeIncludesBothEnds) {
    // 0.375 and 0.4375 are 3/8 and 7/16, exact in binary, so the tests at the range's ends compare
    // equal times without rounding.
    AddEvent(storage, day + 0.375, day + 0.4375, "until ten thirty");
    TSchedulerFilteredEventList list;
    EXPECT_TRUE(storage.GetEvents(list, day + 0.4375, day + 1));
    // One second past the event's finish.
    EXPECT_FALSE(storage.GetEvents(list, day + 0.4375 + 1.0 / 86400, day + 1));
    // The other end: a range that stops exactly at the event's start, 09:00, still includes it.
    EXPECT_TRUE(storage.GetEvents(list, day, day + 0.375));
}

TEST_F(ListsEventList, NullValueOfAnOccurrenceComesFromItsPattern) {
    TSchedulerEvent* pattern = AddPattern(storage, day + 0.375, day + 0.4, "standup");
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, day, day + 0.9);
    ASSERT_EQ(list.GetCount(), 1);
    TSchedulerControlEvent* copy = list.GetEvent(0);
    // Null on an occurrence means "ask the pattern". The value is read at each call, so the
    // pattern's new caption shows through without another listing.
    copy->SetValueByIndex(storage.CaptionField()->Index(), Variant::Null());
    EXPECT_EQ(copy->Caption(), "standup");
    pattern->SetCaption("daily standup");
    EXPECT_EQ(copy->Caption(), "daily standup");
    // A kept copy no longer reads through the pattern.
    copy->Detach();
    pattern->SetCaption("renamed");
    // Detach kept the caption as it read at that moment and dropped the pattern, so the later
    // rename cannot reach the copy.
    EXPECT_EQ(copy->Caption(), "daily standup");
    EXPECT_EQ(copy->Pattern(), nullptr);
}

TEST_F(ListsEventList, BrandNewCopyHasTheDefaultsOfANewEvent) {
    // Set before the copy is built, because the copy takes its reminder flag from this default.
    storage.Reminders().SetDefaultReminder(true);
    TSchedulerControlEvent copy(&storage);
    EXPECT_EQ(copy.Source(), nullptr);
    EXPECT_EQ(copy.RecordIndex(), -1);
    EXPECT_TRUE(copy.Reminder());
    EXPECT_EQ(copy.State(), 2);
    EXPECT_DOUBLE_EQ(copy.Start(), RoundTime(clock.now));
    EXPECT_TRUE(copy.GetSelected()); // no source, no list
    // Building a copy is not creating an event: the store has nothing pending until the copy is
    // posted.
    EXPECT_EQ(storage.NewEventCount(), 0);
}

TEST_F(ListsEventList, KeysOrderAndMatchEvents) {
    TSchedulerEvent* a = AddEvent(storage, day + 0.3, day + 0.4);
    TSchedulerEvent* b = AddEvent(storage, day + 0.5, day + 0.6);
    const TSchedulerControlEventID keyA(*a);
    const TSchedulerControlEventID keyB(*b);
    EXPECT_TRUE(keyA.SameEvent(*a));
    EXPECT_FALSE(keyA.SameEvent(*b));
    EXPECT_LT(CompareControlEventIDs(keyA, keyB), 0);
    // Two keys built separately from one event are equal, so keys compare by content and not by
    // identity.
    EXPECT_TRUE(keyA.Equals(TSchedulerControlEventID(*a)));

    TSchedulerControlEvent fresh(&storage);
    // A copy without a stored event has no ID to match by; its key carries a null ID and
    // occurrence number -1.
    const TSchedulerControlEventID none(fresh);
    EXPECT_TRUE(none.ID().IsNull());
    EXPECT_EQ(none.RecurrenceIndex(), -1);

    // A reminder key is a different reminder once the date moves.
    TSchedulerControlEvent copy(a);
    // The key keeps the reminder date it was built with. Moving the copy's date by 0.01 of a day,
    // about 14 minutes, leaves the key as it was and ends the match.
    const TSchedulerReminderEventID reminderKey(copy);
    EXPECT_TRUE(reminderKey.SameEvent(copy));
    copy.SetReminderDate(copy.ReminderDate() + 0.01);
    EXPECT_FALSE(reminderKey.SameEvent(copy));
}

TEST_F(ListsEventList, DisplayOrder) {
    TSchedulerEvent* nine = AddEvent(storage, day + 0.375, day + 0.4167);
    TSchedulerEvent* allDay = storage.createEvent();
    allDay->SetStart(day);
    allDay->SetFinish(day + 1);
    allDay->SetAllDayEvent(true);
    // An event from createEvent counts as stored only once posted, and the expected order below
    // relies on its record index.
    allDay->Post();
    TSchedulerEvent* nineToEleven = AddEvent(storage, day + 0.375, day + 0.4583);
    TSchedulerEvent* nineToTen = AddEvent(storage, day + 0.375, day + 0.4167);
    TSchedulerEvent* twoDays = AddEvent(storage, day + 0.5, day + 2.5);

    EXPECT_LT(CompareSchedulerControlEvents(allDay, nine), 0);
    // Length over several days outranks the start: this event begins at noon, yet comes before the
    // one at 09:00.
    EXPECT_LT(CompareSchedulerControlEvents(twoDays, nine), 0);
    // With equal starts the longer event comes first, here the one until about 11:00 before the
    // one until about 10:00.
    EXPECT_LT(CompareSchedulerControlEvents(nineToEleven, nineToTen), 0);
    EXPECT_LT(CompareSchedulerControlEvents(nine, nineToTen), 0); // lower record index
    // Zero only for the same event; the record index breaks the remaining ties, which makes the
    // sorted order below predictable.
    EXPECT_EQ(CompareSchedulerControlEvents(nine, nine), 0);

    TSchedulerFilteredEventList list;
    storage.GetEvents(list, day, day + 3);
    list.Sort(CompareSchedulerControlEvents);
    std::vector<int> order;
    for (int i = 0; i < list.GetCount(); ++i)
        order.push_back(list.GetEvent(i)->RecordIndex());
    // The sort works on copies, so they are matched to the stored events by record index rather
    // than by pointer.
    EXPECT_EQ(order, (std::vector<int>{allDay->RecordIndex(), twoDays->RecordIndex(),
                                       nineToEleven->RecordIndex(), nine->RecordIndex(),
                                       nineToTen->RecordIndex()}));
}

TEST_F(ListsEventList, SelectionFollowsClicksAndSurvivesARefill) {
    AddEvent(storage, day + 0.3, day + 0.35, "first");
    AddEvent(storage, day + 0.4, day + 0.45, "second");
    AddEvent(storage, day + 0.5, day + 0.55, "third");
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, day, day + 1);
    TSchedulerEventSelection selection(&list);
    std::vector<TSchedulerControlEvent*> changes;
    selection.OnEventSelectionChanged = [&](TSchedulerControlEvent* e) { changes.push_back(e); };

    selection.Add(list.GetEvent(0), 0);
    selection.Add(list.GetEvent(1), 0);
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetItem(0), list.GetEvent(1));
    EXPECT_FALSE(selection.IsSelected(list.GetEvent(0)));

    // Shift adds to the selection. Ctrl on a copy that is already selected takes it out again,
    // leaving only the third.
    selection.Add(list.GetEvent(2), ssShift);
    EXPECT_EQ(selection.GetCount(), 2);
    selection.Add(list.GetEvent(1), ssCtrl);
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_TRUE(selection.IsSelected(list.GetEvent(2)));
    // One call for each Add, with the copy that was clicked, even when the click deselects it.
    // Compared before the refill, while these pointers are still valid.
    EXPECT_EQ(changes, (std::vector<TSchedulerControlEvent*>{list.GetEvent(0), list.GetEvent(1),
                                                             list.GetEvent(2), list.GetEvent(1)}));

    // New copies of the same events: the keys find the third again.
    storage.GetEvents(list, day, day + 1);
    // Has to follow the refill: the selected pointers belonged to the old copies, and Update looks
    // up new ones by key.
    selection.Update();
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetItem(0)->Caption(), "third");
    EXPECT_EQ(selection.IndexOf(list.GetEvent(2)), 0);

    // Gone from the list: its key goes too.
    storage.GetEvents(list, day, day + 0.45);
    selection.Update();
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_EQ(selection.GetKeyCount(), 0);

    changes.clear();
    selection.Clear();
    EXPECT_TRUE(changes.empty()); // nothing was selected
    selection.Add(list.GetEvent(0), 0);
    selection.Clear();
    // Clearing a selection that held something is reported with null, as there is no clicked copy
    // to pass.
    EXPECT_EQ(changes.back(), nullptr);
}

TEST_F(ListsEventList, CopySelectedStateGoesThroughItsList) {
    AddEvent(storage, day + 0.3, day + 0.35);
    // The copy keeps no selected flag of its own to rely on here; setting it changes the selection
    // of the cached list that owns it.
    TSchedulerCachedEventList list;
    storage.GetEvents(list, day, day + 1);
    TSchedulerControlEvent* copy = list.GetEvent(0);
    EXPECT_FALSE(copy->GetSelected());
    copy->SetSelected(true);
    EXPECT_TRUE(copy->GetSelected());
    EXPECT_EQ(list.Selection().GetCount(), 1);
    // Setting the state is idempotent, unlike a Ctrl click, which would deselect the copy.
    copy->SetSelected(true); // no toggle back
    EXPECT_TRUE(copy->GetSelected());
    copy->SetSelected(false);
    EXPECT_FALSE(copy->GetSelected());
}

TEST_F(ListsEventList, ReminderModeKeepsTheLatestEarlierReminderOfAPattern) {
    clock.now = day + 0.5; // 12:00
    // Starts two days back at about 10:00, so occurrences 0, 1 and 2 fall on the day before
    // yesterday, yesterday and today. Occurrence 3 comes after the limit of day + 1.
    TSchedulerEvent* pattern = AddPattern(storage, day - 2 + 0.4167, day - 2 + 0.45);
    pattern->SetReminder(true);
    AddEvent(storage, day + 0.6, day + 0.7, "later today")->SetReminder(true);
    AddEvent(storage, day + 2, day + 2.1, "in two days")->SetReminder(true);
    AddEvent(storage, day + 0.2, day + 0.3, "no reminder");

    TSchedulerFilteredEventList list;
    EXPECT_TRUE(storage.GetReminderEvents(day + 1, list));
    std::vector<int> occurrences;
    int simple = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetEvent(i)->EventType() == etOccurrence)
            occurrences.push_back(list.GetEvent(i)->RecurrenceIndex());
        else
            ++simple;
    }
    // Due the day before yesterday, yesterday and today: yesterday's and today's.
    EXPECT_EQ(occurrences, (std::vector<int>{1, 2}));
    // Only "later today" counts: one of the others lies beyond the limit and the last has no
    // reminder set.
    EXPECT_EQ(simple, 1);
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetEvent(i)->EventType() == etOccurrence) {
            // Occurrences report the reminder date held by their pattern, not one worked out for
            // each of them.
            EXPECT_DOUBLE_EQ(list.GetEvent(i)->ReminderDate(), pattern->ReminderDate());
        }
    }

    // Dismissed up to today: only occurrences whose moment comes after it.
    pattern->RecurrenceInfo().SetDismissDate(day);
    storage.GetReminderEvents(day + 1, list);
    int left = 0;
    for (int i = 0; i < list.GetCount(); ++i)
        left += list.GetEvent(i)->EventType() == etOccurrence;
    // The dismiss date is today's midnight: yesterday's occurrence lies before it and drops out,
    // today's at about 10:00 lies after it and stays.
    EXPECT_EQ(left, 1);
}

TEST_F(ListsEventList, FilterHandlerHidesEventsAndOccurrences) {
    AddPattern(storage, day + 0.375, day + 0.4, "daily");
    AddEvent(storage, day + 0.5, day + 0.6, "plain");
    // The handler is also asked about occurrences made from a pattern, not just stored events, so
    // rejecting their type empties the whole series from the range.
    storage.SetOnFilterEvent([](TCustomSchedulerStorage*, TSchedulerEvent* e, bool& accept) {
        accept = e->EventType() != etOccurrence;
    });
    TSchedulerFilteredEventList list;
    storage.GetEvents(list, day, day + 3);
    // Without the handler the range would also hold the occurrences at 09:00 on three days.
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEvent(0)->Caption(), "plain");
}

} // namespace
} // namespace kelmo
