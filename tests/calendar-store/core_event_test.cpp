/*
 * Checks the values of a single event: its defaults, the links between its dates, its custom
 * fields, and what it takes from a pattern or copies from another event. Dates are day numbers
 * with the time of day as the fraction, so 100.5 is noon on day 100. Setting one date often moves
 * others, and these tests pin down which ones follow and which stay. They use both the setters,
 * which apply those rules, and direct writes to a field, which are needed to produce empty or odd
 * records.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/core/recurrence_info.h"
#include "tests/calendar-store/core_test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace kelmo {
namespace {

using namespace test;

// The clock can be set by a test before it creates an event, since a new event takes its start
// from it.
class CoreEvent : public ::testing::Test {
protected:
    FixedClock clock;
    TestStorage storage{&clock};
};

// Seconds are cut off, not rounded: 23:59:59 stays at 23:59 and does not slip into the next day.
TEST(CoreRoundTime, DropsSecondsWithoutRounding) {
    ExpectSameMinute(RoundTime(At(2024, 5, 10, 10, 17, 59)), At(2024, 5, 10, 10, 17));
    ExpectSameMinute(RoundTime(At(2024, 5, 10, 23, 59, 59)), At(2024, 5, 10, 23, 59));
    ExpectSameMinute(RoundTime(At(2024, 5, 10, 0, 0)), EncodeDate(2024, 5, 10));
    // A value a hair below a whole minute still counts as that minute.
    ExpectSameMinute(RoundTime(At(2024, 5, 10, 10, 18) - 1e-12), At(2024, 5, 10, 10, 18));
}

TEST_F(CoreEvent, NewEventHasTheDefaultsInOrder) {
    // The 42 seconds are there to be dropped: start is 9:00, finish five minutes later, and the
    // reminder 15 minutes before at 8:45.
    clock.now = At(2024, 5, 10, 9, 0, 42);
    TSchedulerEvent* event = storage.createEvent();
    EXPECT_TRUE(event->IsNewEvent());
    EXPECT_TRUE(event->IsEditing());
    EXPECT_FALSE(event->AllDayEvent());
    EXPECT_TRUE(event->Enabled());
    EXPECT_FALSE(event->Reminder());
    EXPECT_EQ(event->Caption(), "");
    EXPECT_EQ(event->EventType(), etNone);
    EXPECT_EQ(event->LabelColor(), 0x20000000);
    EXPECT_EQ(event->RecurrenceIndex(), -1);
    EXPECT_EQ(event->ReminderMinutesBeforeStart(), 15);
    ExpectSameMinute(event->Start(), At(2024, 5, 10, 9, 0));
    ExpectSameMinute(event->Finish(), At(2024, 5, 10, 9, 5));
    ExpectSameMinute(event->ReminderDate(), At(2024, 5, 10, 8, 45));
    EXPECT_EQ(event->State(), 2);
    EXPECT_EQ(event->Options(), optEnabled);
    EXPECT_TRUE(event->GetResourceID().IsNull());
    EXPECT_TRUE(event->GetEditValue(storage.ParentIDField()->Index()).IsNull());
    EXPECT_TRUE(event->GetCustomFieldValueByName("FcbEmail").IsNull());
    // Recurrence defaults: no end, weekly on the start's weekday (a Friday).
    auto& info = event->RecurrenceInfo();
    std::string raw;
    ASSERT_TRUE(event->GetRecurrenceInfoValue(raw));
    EXPECT_EQ(raw.size(), 40u);
    EXPECT_EQ(info.Count(), -1);
    EXPECT_EQ(info.Recurrence(), 1);
    // The weekdays are bits with Sunday as bit 0, so Friday is bit 5.
    EXPECT_EQ(info.OccurDays(), 1 << 5);
    EXPECT_EQ(info.DayNumber(), 1);
    EXPECT_EQ(info.DayType(), 0);
    EXPECT_EQ(info.Periodicity(), 1);
    EXPECT_EQ(info.YearPeriodicity(), 1);
    EXPECT_EQ(info.Finish(), -1.0);
    // The dismiss date begins on the day before the start.
    EXPECT_EQ(info.DismissDate(), EncodeDate(2024, 5, 9));
    // A created event is not part of the storage's list until Post gives it a record and an ID.
    EXPECT_EQ(storage.GetEventCount(), 0);
    ASSERT_TRUE(event->Post());
    EXPECT_EQ(storage.GetEventCount(), 1);
    EXPECT_EQ(event->ID().ToInt(), 1);
}

// A record appended directly has empty fields, and reading them gives other values than
// createEvent sets. For instance the state is 0, which is free, where a created event has 2, and
// the reminder minutes are -2 instead of 15.
TEST_F(CoreEvent, NullFieldsReadTheirDefaults) {
    storage.DataController().AppendRecord();
    TSchedulerEvent* event = storage.GetEvent(0);
    EXPECT_EQ(event->ReminderMinutesBeforeStart(), -2);
    EXPECT_EQ(event->LabelColor(), 0x20000000);
    EXPECT_EQ(event->ParentID().ToInt(), -2);
    EXPECT_EQ(event->RecurrenceIndex(), 0);
    EXPECT_EQ(event->State(), 0);
    EXPECT_TRUE(event->GetIsFreeState());
    EXPECT_EQ(event->Start(), 0.0);
    EXPECT_EQ(event->Options(), 0);
    // With a start but no reminder date, the reminder falls on the start itself. The -2 minutes
    // are not applied.
    storage.StartField()->SetValue(0, Variant::Date(45000.25));
    EXPECT_DOUBLE_EQ(event->ReminderDate(), 45000.25);
}

TEST_F(CoreEvent, StartRoundsAndMovesTheReminderAndDismissDate) {
    TSchedulerEvent* event = AddEvent(storage, At(2024, 5, 10, 10, 0), At(2024, 5, 10, 11, 0));
    event->SetStart(At(2024, 5, 10, 10, 17, 59));
    ExpectSameMinute(event->Start(), At(2024, 5, 10, 10, 17));
    // The finish drops its seconds as well, so 10:17 to 10:47 is exactly 30 minutes.
    event->SetFinish(At(2024, 5, 10, 10, 47, 30));
    ExpectSameMinute(event->Duration(), 30 / 1440.0);

    // Moving the start pulls the reminder along by its 15 minutes, to 8:45, and sets the dismiss
    // date to the day before.
    event->SetStart(At(2024, 5, 10, 9, 0));
    ExpectSameMinute(event->ReminderDate(), At(2024, 5, 10, 8, 45));
    EXPECT_EQ(event->RecurrenceInfo().DismissDate(), EncodeDate(2024, 5, 9));

    event->SetReminderMinutesBeforeStart(60);
    ExpectSameMinute(event->ReminderDate(), At(2024, 5, 10, 8, 0));
    // A reminder date can be set apart from the minutes. Writing the same 60 minutes again must
    // not compute it anew, or 7:30 would jump back to 8:00.
    event->SetReminderDate(At(2024, 5, 10, 7, 30));
    event->SetReminderMinutesBeforeStart(60); // unchanged: the date stays
    ExpectSameMinute(event->ReminderDate(), At(2024, 5, 10, 7, 30));

    // The difference of the two dates is a bare time of day, 1:30:50. The duration loses its
    // seconds too, so 9:00 plus 1:30 gives 10:30.
    event->SetDuration(At(2024, 5, 10, 1, 30, 50) - EncodeDate(2024, 5, 10));
    ExpectSameMinute(event->Finish(), At(2024, 5, 10, 10, 30));
}

TEST_F(CoreEvent, AllDayOnAndOff) {
    TSchedulerEvent* event = AddEvent(storage, At(2024, 5, 10, 10, 0), At(2024, 5, 10, 11, 0));
    // An all-day event runs from midnight to the midnight after its last day, so one day on 10 May
    // finishes on 11 May.
    event->SetAllDayEvent(true);
    EXPECT_TRUE(event->AllDayEvent());
    ExpectSameMinute(event->Start(), EncodeDate(2024, 5, 10));
    ExpectSameMinute(event->Finish(), EncodeDate(2024, 5, 11));
    event->SetAllDayEvent(true); // no change, no move
    ExpectSameMinute(event->Finish(), EncodeDate(2024, 5, 11));
    // The old hours are not remembered. Start and finish keep their dates and get the fixed times
    // 8:00 and 8:30, so the event now ends on 11 May.
    event->SetAllDayEvent(false);
    ExpectSameMinute(event->Start(), At(2024, 5, 10, 8, 0));
    ExpectSameMinute(event->Finish(), At(2024, 5, 11, 8, 30));
    EXPECT_TRUE(event->Enabled());
}

TEST_F(CoreEvent, EventTypeNoneResetsTheRecurrence) {
    TSchedulerEvent* event = AddEvent(storage, At(2024, 5, 10, 10, 0), At(2024, 5, 10, 11, 0));
    event->SetEventType(etPattern);
    event->RecurrenceInfo().SetCount(5);
    event->RecurrenceInfo().SetRecurrence(0);
    EXPECT_TRUE(event->IsRecurring());
    // Going back to a plain event restores the recurrence defaults, so a later series does not
    // start with the old count of 5.
    event->SetEventType(etNone);
    EXPECT_FALSE(event->IsRecurring());
    EXPECT_EQ(event->RecurrenceInfo().Count(), -1);
    EXPECT_EQ(event->RecurrenceInfo().Recurrence(), 1);
}

TEST_F(CoreEvent, IsDayEventCountsTheDaysTouched) {
    // Starts at 10:00 on day 100 and ends at the midnight that opens day 102. That day is not
    // touched, so the event covers days 100 and 101.
    TSchedulerEvent* event = AddEvent(storage, 100 + 10 / 24.0, 102);
    EXPECT_TRUE(event->IsDayEvent(100));
    EXPECT_TRUE(event->IsDayEvent(101));
    EXPECT_FALSE(event->IsDayEvent(102));
    EXPECT_FALSE(event->IsDayEvent(99));
    // An event without length at midnight still belongs to its day, although its finish is that
    // same midnight. The time within the day asked for does not matter.
    TSchedulerEvent* midnight = AddEvent(storage, 200, 200);
    EXPECT_TRUE(midnight->IsDayEvent(200));
    EXPECT_TRUE(midnight->IsDayEvent(200.75));
}

TEST_F(CoreEvent, CustomFieldsByNameIndexAndField) {
    TSchedulerEvent* event = AddEvent(storage, 45000.5, 45000.6);
    // Field names are matched without regard to case. The name and the index 2 lead to the same
    // field.
    event->SetCustomFieldValueByName("feditto", Variant("ann@example.org"));
    EXPECT_EQ(event->GetCustomFieldValueByName("FEditTo").StringRef(), "ann@example.org");
    EXPECT_EQ(event->GetCustomFieldValueByIndex(2).StringRef(), "ann@example.org");
    event->SetCustomFieldValueByIndex(9, Variant(3));
    EXPECT_EQ(event->GetCustomFieldValue(storage.GetFieldByName("IconIndex")).ToInt(), 3);

    TestStorage other;
    struct Case {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { event->GetCustomFieldValueByName("Nope"); }, "Invalid field name"},
        {[&] { event->SetCustomFieldValueByName("Caption", Variant("x")); }, "Invalid field name"},
        {[&] { event->GetCustomFieldValue(other.GetFieldByName("IDD")); }, "Invalid custom field"},
        {[&] { event->SetCustomFieldValue(nullptr, Variant(1)); }, "Invalid custom field"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only if the call did not throw, which is a failure too.
            ADD_FAILURE() << c.text;
        } catch (const EScheduler& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    EXPECT_EQ(event->GetCustomFieldValueByName("FEditTo").StringRef(), "ann@example.org");
}

TEST_F(CoreEvent, ExceptionTakesNullCustomFieldsFromItsPattern) {
    TSchedulerEvent* pattern = AddEvent(storage, At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "P");
    pattern->BeginEditing();
    pattern->SetEventType(etPattern);
    pattern->SetCustomFieldValueByName("FcbEmail", Variant("Yes"));
    pattern->EndEditing();

    TSchedulerEvent* exception = storage.createEvent();
    exception->SetEventType(etException);
    exception->SetParentID(pattern->ID());
    exception->Post();
    ASSERT_EQ(exception->Pattern(), pattern);
    // Written straight to the field, so the record holds a real null and not an empty text.
    storage.CaptionField()->SetValue(exception->RecordIndex(), Variant::Null());
    EXPECT_EQ(exception->GetCustomFieldValueByName("FcbEmail").StringRef(), "Yes");
    EXPECT_EQ(exception->Caption(), ""); // standard fields never come from the pattern
    // With its own options empty, the exception reports the reminder of its pattern. Changing the
    // pattern does not write to the exception's record, which is still null afterwards.
    storage.OptionsField()->SetValue(exception->RecordIndex(), Variant::Null());
    pattern->SetReminder(true);
    EXPECT_EQ(exception->Pattern(), pattern);
    EXPECT_TRUE(storage.OptionsField()->GetValue(exception->RecordIndex()).IsNull());
    EXPECT_TRUE(pattern->Reminder());
    EXPECT_TRUE(exception->Reminder());
}

TEST_F(CoreEvent, AssignCopiesEverythingAssignAttributesOnlyTheirSet) {
    TSchedulerEvent* source = AddEvent(storage, At(2024, 5, 6, 9, 0), At(2024, 5, 6, 10, 0), "S");
    source->BeginEditing();
    source->SetLocation("Room 1");
    source->SetMessage("notes");
    source->SetState(3);
    source->SetLabelColor(255);
    source->SetResourceID(Variant("Ann"));
    source->SetReminder(true);
    source->SetReminderMinutesBeforeStart(30);
    source->SetCustomFieldValueByName("IDD", Variant("k1"));
    source->EndEditing();

    TSchedulerEvent* copy = AddEvent(storage, At(2024, 6, 1, 12, 0), At(2024, 6, 1, 13, 0));
    // Copies what describes the event, including its resource and reminder settings. Times,
    // location and custom fields stay those of the target.
    copy->AssignAttributes(*source, false);
    EXPECT_EQ(copy->Caption(), "S");
    EXPECT_EQ(copy->Message(), "notes");
    EXPECT_EQ(copy->State(), 3);
    EXPECT_EQ(copy->LabelColor(), 255);
    EXPECT_EQ(copy->GetResourceID().StringRef(), "Ann");
    EXPECT_TRUE(copy->Reminder());
    EXPECT_EQ(copy->ReminderMinutesBeforeStart(), 30);
    EXPECT_EQ(copy->Location(), "");
    EXPECT_TRUE(copy->GetCustomFieldValueByName("IDD").IsNull());
    ExpectSameMinute(copy->Start(), At(2024, 6, 1, 12, 0));

    TSchedulerEvent* full = AddEvent(storage, 0, 0);
    // Assign takes over times, location and custom fields as well. The ID stays the target's own,
    // as two events must not share one.
    full->Assign(*source);
    EXPECT_EQ(full->Location(), "Room 1");
    EXPECT_EQ(full->GetCustomFieldValueByName("IDD").StringRef(), "k1");
    ExpectSameMinute(full->Start(), At(2024, 5, 6, 9, 0));
    ExpectSameMinute(full->Finish(), At(2024, 5, 6, 10, 0));
    EXPECT_NE(full->ID().ToInt(), source->ID().ToInt());
}

// Dates far outside the range of int must be stopped at its limits before they become whole days,
// since converting such a double to int is undefined in C++. NaN has no nearest limit and becomes
// day 0.
TEST_F(CoreEvent, HugeOrNaNDatesOfAReceivedEventStopAtTheIntegerDays) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        const char* name;
        double date;
        int dismissDay;
        // Day 0 is a Saturday. The largest int leaves a remainder of 1 when divided by 7, which
        // gives Sunday, and the smallest leaves -2, which gives Thursday.
        std::uint8_t weekday; // of the whole days the date stops at
    } cases[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0, 1u << 6}, // day 0: Saturday
        {"huge", 1e300, kMax, 1u << 0},                                // a Sunday
        {"hugely negative", -1e300, kMin, 1u << 4},                    // a Thursday
    };
    // The odd events live in a storage of their own and reach the tested one through Assign.
    TestStorage received{&clock};
    for (const auto& c : cases) {
        TSchedulerEvent* source = received.createEvent();
        source->SetEventType(etPattern);
        source->Post();
        // NaN compares equal to every number: the field is emptied first. An
        // event without reminder date takes its start's.
        source->SetValue(received.StartField(), Variant::Null());
        // Written as a raw field value, so the date arrives in the buffer without going through
        // SetStart.
        source->SetValue(received.StartField(), Variant::Date(c.date));
        source->SetValue(received.ReminderDateField(), Variant::Null());

        TSchedulerEvent* event = storage.createEvent();
        event->Assign(*source);
        event->Post();
        EXPECT_EQ(event->RecurrenceInfo().DismissDate(), c.dismissDay) << c.name;
        // A series that ends takes the weekday of its start.
        source->SetEventType(etNone);
        EXPECT_EQ(source->RecurrenceInfo().OccurDays(), c.weekday) << c.name;
    }
}

TEST_F(CoreEvent, ActualTimeRangeWhenTheStoreKeepsIt) {
    TSchedulerEvent* plain = AddEvent(storage, 100.5, 102.25);
    EXPECT_TRUE(storage.ActualStartField()->GetValue(plain->RecordIndex()).IsNull());
    storage.SetUseActualTimeRange(true);
    // Switching the option on does not matter to this record until its next post, so a small
    // change is made to cause one.
    plain->SetCaption("touch");
    // The actual range holds whole days: 100.5 becomes 100 and 102.25 becomes 102.
    EXPECT_EQ(plain->ActualStart(), 100);
    EXPECT_EQ(plain->ActualFinish(), 102);
    // The last day counts as part of the range, so a span that begins on day 102 still meets the
    // event and one from 103 does not.
    EXPECT_TRUE(plain->CheckTimeRange(102, 110));
    EXPECT_FALSE(plain->CheckTimeRange(103, 110));

    TSchedulerEvent* pattern = AddEvent(storage, 200.5, 200.6);
    pattern->BeginEditing();
    pattern->SetEventType(etPattern);
    pattern->RecurrenceInfo().SetCount(0); // ends on a date it does not have
    pattern->EndEditing();
    EXPECT_EQ(pattern->ActualStart(), 200);
    EXPECT_EQ(pattern->ActualFinish(), 767010);
}

} // namespace
} // namespace kelmo
