/*
 * Exercises recurring events through a real store: the stored recurrence record, validation of
 * patterns, expansion into occurrences, and exceptions that replace single days. The fixture's
 * helpers post a pattern, attach exceptions to it by parent ID and occurrence index, and list what
 * the store returns for a period. Occurrence indexes count from 0 at the start of the series, and
 * much of the expected data follows from that. Computed occurrences exist only in memory until an
 * operation such as Delete turns them into records.
 */
#include "calendar-store/core/errors.h"
#include "calendar-store/core/event_list.h"
#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/recurrence/event_occurrence.h"
#include "calendar-store/stream/memory_stream.h"
#include "tests/calendar-store/recurrence_test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace kelmo {
namespace {

using recurrence_test::Date;

// Day masks use bit 0 for Sunday, so Monday is bit 1 and Thursday bit 4.
constexpr std::uint8_t kMonday = 0x02;
constexpr std::uint8_t kThursday = 0x10;

// A store that uses the real occurrence calculator.
class RecurrenceEvents : public ::testing::Test {
protected:
    TSchedulerStorage storage;

    // Posts a pattern whose record the callback has filled in. The callback runs before this
    // returns, so it may capture the caller's locals by reference.
    TSchedulerEvent* MakePattern(double start, double finish,
                                 const std::function<void(TSchedulerEventRecurrenceInfo&)>& set) {
        TSchedulerEvent* event = storage.createEvent();
        event->SetStart(start);
        event->SetFinish(finish);
        event->SetEventType(etPattern);
        set(event->RecurrenceInfo());
        event->Post();
        return event;
    }

    // A count of -1 means no end, a positive count limits the series, and 0 leaves the end to the
    // record's finish date. With a periodicity of 2 from January 1 the days are January 1, 3, 5
    // and so on.
    TSchedulerEvent* Daily(double start, double finish, int periodicity = 1, int count = -1) {
        return MakePattern(start, finish, [&](TSchedulerEventRecurrenceInfo& info) {
            info.SetRecurrence(reDaily);
            info.SetDayType(dtEveryDay);
            info.SetPeriodicity(periodicity);
            info.SetCount(count);
        });
    }

    // Stores an event that takes the place of occurrence number index. The type etException marks
    // a deleted day and etCustom a changed one. The start is the new time, which may fall on
    // another day than the occurrence it replaces; the length stays that of the pattern.
    TSchedulerEvent* MakeException(TSchedulerEvent* pattern, int index, double start,
                                   TEventType type = etException) {
        TSchedulerEvent* event = storage.createEvent();
        // Copies the pattern first; the index, parent and type must follow, or the copy would put
        // the pattern's own values back.
        event->Assign(*pattern);
        event->SetStart(start);
        event->SetFinish(start + pattern->Duration());
        event->SetRecurrenceIndex(index);
        event->SetParentID(pattern->ID());
        event->SetEventType(type);
        event->Post();
        return event;
    }

    // Returns start and index in the order the store lists them, without sorting, so the tests
    // also pin that order.
    std::vector<std::pair<double, int>> Listed(double start, double finish) {
        TSchedulerFilteredEventList list;
        storage.GetEvents(list, start, finish);
        std::vector<std::pair<double, int>> result;
        for (int i = 0; i < list.GetCount(); ++i)
            result.emplace_back(list.GetEvent(i)->Start(), list.GetEvent(i)->RecurrenceIndex());
        return result;
    }
};

// Pins the stored layout: 40 packed bytes, numbers with the low byte first. The fields begin at
// offsets 0, 4, 8, 9, 17, 18, 22, 23, 31, 35 and 36, which the reserved-bytes test below depends
// on.
TEST(RecurrenceRecord, DefaultRecordBytes) {
    // clang-format off
    const unsigned char expected[40] = {
        0x0A, 0, 0, 0,                   // Count 10
        0x01, 0, 0, 0,                   // DayNumber 1
        0x00,                            // DayType dtDay
        0, 0, 0, 0, 0, 0, 0xF0, 0xBF,    // Finish -1.0
        0x00,                            // OccurDays
        0x01, 0, 0, 0,                   // Periodicity 1
        0x00,                            // Recurrence daily
        0, 0, 0, 0, 0, 0, 0, 0,          // reserved
        0x01, 0, 0, 0,                   // YearPeriodicity 1
        0x00,                            // reserved
        0, 0, 0, 0};                     // DismissDate 0
    // clang-format on
    EXPECT_EQ(RecurrenceInfoDataToString(DefaultRecurrenceInfoData()),
              std::string(reinterpret_cast<const char*>(expected), 40));
    // Any length but 40 must read as the default record; 39 and 41 are one byte short and one too
    // long. The filler byte 7 would show up if part of the string were taken over.
    for (const std::size_t length : {0u, 39u, 41u}) {
        const TSchedulerEventRecurrenceInfoData data =
            StringToRecurrenceInfoData(std::string(length, '\x07'));
        EXPECT_EQ(RecurrenceInfoDataToString(data),
                  RecurrenceInfoDataToString(DefaultRecurrenceInfoData()));
    }
}

TEST_F(RecurrenceEvents, ARecordThatIsNoTextReadsAsTheDefault) {
    // A stream can carry any value in the field: here an array and a number.
    for (const Variant& value : {Variant::Array({Variant(1), Variant("x")}), Variant(42)}) {
        TSchedulerStorage received;
        TSchedulerEvent* pattern = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10));
        pattern->SetValue(storage.RecurrenceInfoField(), value);
        MemoryStream stream;
        storage.SaveToStream(stream);
        // Saving leaves the position at the end, so the stream is rewound before loading.
        stream.Seek(0);
        received.LoadFromStream(stream);
        // Empties the fixture's store so that the next round saves just its own event, which
        // GetEvent(0) then finds.
        storage.Clear();

        TSchedulerEvent* loaded = received.GetEvent(0);
        EXPECT_EQ(loaded->RecurrenceInfo().GetData(), TSchedulerEventRecurrenceInfo::DefaultData());
        TSchedulerFilteredEventList list;
        // The default record: ten occurrences, on work days.
        EXPECT_TRUE(received.GetEvents(list, Date(2024, 1, 1), Date(2024, 2, 1)));
        EXPECT_EQ(list.GetCount(), 10);
        // A copy of the loaded event must also end up with the default record, so the unreadable
        // value doesn't come back through Assign.
        TSchedulerEvent* copy = received.createEvent();
        copy->Assign(*loaded);
        copy->Post();
        EXPECT_EQ(copy->RecurrenceInfo().Count(), 10);
    }
}

TEST_F(RecurrenceEvents, ReservedBytesSurviveEveryMemberWrite) {
    TSchedulerEvent* event = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10));
    // Passing the data through the record guarantees 40 bytes, which keeps the offsets written
    // below in range.
    std::string raw =
        RecurrenceInfoDataToString(StringToRecurrenceInfoData(event->RecurrenceInfo().GetData()));
    // Fills the eight reserved bytes with the distinct values 0xB7 to 0xBE, so a shifted or
    // swapped byte would be noticed. Offset 35 is the other reserved byte.
    for (int offset = 23; offset < 31; ++offset)
        raw[offset] = static_cast<char>(0xA0 + offset);
    raw[35] = '\x5A';
    event->SetRecurrenceInfoValue(raw);
    event->RecurrenceInfo().SetCount(7);
    event->RecurrenceInfo().SetFinish(Date(2024, 3, 1));
    std::string stored;
    ASSERT_TRUE(event->GetRecurrenceInfoValue(stored));
    ASSERT_EQ(stored.size(), 40u);
    EXPECT_EQ(stored.substr(23, 8), raw.substr(23, 8));
    EXPECT_EQ(stored[35], '\x5A');
    // Shows that the setters did write; otherwise untouched reserved bytes would prove nothing.
    EXPECT_EQ(StringToRecurrenceInfoData(stored).Count, 7);
}

TEST_F(RecurrenceEvents, EndDate) {
    TSchedulerEvent* byCount = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), 1, 5);
    // Five daily occurrences from January 1 end on January 5. The end is a whole day, without the
    // 9:00 start time.
    EXPECT_DOUBLE_EQ(byCount->RecurrenceInfo().GetEndDate(), Date(2024, 1, 5));
    TSchedulerEvent* noEnd = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), 1, -1);
    // Without an end, GetEndDate returns this fixed value instead of a date.
    EXPECT_DOUBLE_EQ(noEnd->RecurrenceInfo().GetEndDate(), -700000.0);
    EXPECT_FALSE(noEnd->RecurrenceInfo().GetIsInfinity());
    TSchedulerEvent* byDate = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), 1, 0);
    // GetIsInfinity is true for a count of 0 while no finish date has been set, yet false for the
    // count of -1 above, so the two can't be used interchangeably.
    EXPECT_TRUE(byDate->RecurrenceInfo().GetIsInfinity());
    byDate->RecurrenceInfo().SetFinish(Date(2024, 2, 1));
    EXPECT_DOUBLE_EQ(byDate->RecurrenceInfo().GetEndDate(), Date(2024, 2, 1));
}

// One pattern and the status expected for it. The name goes into the test name, so it must be
// unique and free of punctuation.
struct TStatusCase {
    const char* Name;
    double Start;
    double Finish;
    bool AllDay;
    std::uint8_t Recurrence;
    // The interval in days, weeks or months; for yearly patterns, the month number.
    std::int32_t Periodicity;
    std::uint8_t DayType;
    // A day of the month with dtDay, otherwise an ordinal such as the first Monday.
    std::int32_t DayNumber;
    std::uint8_t OccurDays;
    TRecurrenceValidStatus Expected;
};

class RecurrenceStatus : public RecurrenceEvents,
                         public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(RecurrenceStatus, JudgesThePattern) {
    const TStatusCase& c = GetParam();
    TSchedulerEvent* event = MakePattern(c.Start, c.Finish, [&](TSchedulerEventRecurrenceInfo& i) {
        i.SetRecurrence(c.Recurrence);
        i.SetPeriodicity(c.Periodicity);
        i.SetDayType(c.DayType);
        i.SetDayNumber(c.DayNumber);
        i.SetOccurDays(c.OccurDays);
    });
    // Set after the event has been posted, so the status must be worked out from the event's
    // current state.
    if (c.AllDay)
        event->SetAllDayEvent(true);
    EXPECT_EQ(event->RecurrenceInfo().GetValidStatus(), c.Expected);
}

// An occurrence must end before the next one starts: 25 hours overlap on a daily pattern but fit
// into two days, and a full all-day event just fits into one. Monday and Tuesday are too close for
// 25 hours, while Monday and Thursday leave room for 48. The 31st is accepted with its own status
// because shorter months lack it; February 29 is valid for a yearly pattern, February 30 is not.
const TStatusCase kStatusCases[] = {
    {"MonthlyThe31st", Date(2024, 1, 31, 9), Date(2024, 1, 31, 10), false, reMonthly, 1, dtDay, 31,
     0, rvsReplaceOccurrenceDate},
    {"MonthlyThe28th", Date(2024, 1, 28, 9), Date(2024, 1, 28, 10), false, reMonthly, 1, dtDay, 28,
     0, rvsValid},
    {"MonthlyThe32nd", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, reMonthly, 1, dtDay, 32, 0,
     rvsInvalidPattern},
    {"MonthlyEveryZeroMonths", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, reMonthly, 0,
     dtMonday, 1, 0, rvsInvalidPattern},
    {"Yearly29February", Date(2024, 2, 29, 9), Date(2024, 2, 29, 10), false, reYearly, 2, dtDay, 29,
     0, rvsValid},
    {"Yearly30February", Date(2024, 2, 29, 9), Date(2024, 2, 29, 10), false, reYearly, 2, dtDay, 30,
     0, rvsInvalidPattern},
    {"YearlyMonth13", Date(2024, 2, 29, 9), Date(2024, 2, 29, 10), false, reYearly, 13, dtMonday, 1,
     0, rvsInvalidPattern},
    {"DailyEveryDayFor25Hours", Date(2024, 1, 1, 9), Date(2024, 1, 2, 10), false, reDaily, 1,
     dtEveryDay, 1, 0, rvsInvalidDuration},
    {"DailyEveryTwoDaysFor25Hours", Date(2024, 1, 1, 9), Date(2024, 1, 2, 10), false, reDaily, 2,
     dtEveryDay, 1, 0, rvsValid},
    {"DailyAllDayEveryDay", Date(2024, 1, 1), Date(2024, 1, 2), true, reDaily, 1, dtEveryDay, 1, 0,
     rvsValid},
    {"DailyWorkDaysEverySecond", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, reDaily, 2,
     dtWeekDay, 1, 0, rvsInvalidPattern},
    {"DailyByMonday", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, reDaily, 1, dtMonday, 1, 0,
     rvsInvalidPattern},
    {"WeeklyNoDay", Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), false, reWeekly, 1, dtDay, 1, 0,
     rvsInvalidPattern},
    {"WeeklyOverlapsOnConsecutiveDays", Date(2024, 1, 1, 9), Date(2024, 1, 2, 10), false, reWeekly,
     1, dtDay, 1, kMonday | 0x04, rvsInvalidDuration},
    {"WeeklyMondayThursdayFor2Days", Date(2024, 1, 1, 9), Date(2024, 1, 3, 9), false, reWeekly, 1,
     dtDay, 1, kMonday | kThursday, rvsValid},
};

INSTANTIATE_TEST_SUITE_P(Patterns, RecurrenceStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The status rules apply to patterns; an event of type etNone is valid even with an empty day
// mask.
TEST_F(RecurrenceEvents, PlainEventIsValidWhateverItsRecord) {
    TSchedulerEvent* event = storage.createEvent();
    event->RecurrenceInfo().SetOccurDays(0);
    event->Post();
    EXPECT_EQ(event->EventType(), etNone);
    EXPECT_EQ(event->RecurrenceInfo().GetValidStatus(), rvsValid);
}

// January 3, 2024 is a Wednesday, which the Monday and Thursday rule doesn't cover, so the event
// moves to Thursday, January 4. Time of day and the 90-minute length are kept, while the record's
// Start is the bare day.
TEST_F(RecurrenceEvents, ValidateMovesOntoTheFirstOccurrence) {
    TSchedulerEvent* event =
        MakePattern(Date(2024, 1, 3, 9), Date(2024, 1, 3, 10, 30), [](auto& info) {
            info.SetRecurrence(reWeekly);
            info.SetOccurDays(kMonday | kThursday);
        });
    event->RecurrenceInfo().Validate();
    EXPECT_DOUBLE_EQ(event->Start(), Date(2024, 1, 4, 9));
    EXPECT_DOUBLE_EQ(event->Finish(), Date(2024, 1, 4, 10, 30));
    EXPECT_DOUBLE_EQ(event->RecurrenceInfo().Start(), Date(2024, 1, 4));
}

TEST_F(RecurrenceEvents, ValidateRefusesAPatternWithoutOccurrence) {
    TSchedulerEvent* event = MakePattern(Date(2024, 1, 3, 9), Date(2024, 1, 3, 10), [](auto& i) {
        i.SetRecurrence(reDaily);
        i.SetDayType(dtEveryDay);
        i.SetCount(0);
        // The series ends two days before it starts, so there is no occurrence to move onto.
        i.SetFinish(Date(2024, 1, 1));
    });
    try {
        event->RecurrenceInfo().Validate();
        FAIL() << "no error";
    } catch (const EScheduler& e) {
        EXPECT_STREQ(e.what(), "The recurrence pattern is not valid.");
    }
    // The failed call must leave the event where it was.
    EXPECT_DOUBLE_EQ(event->Start(), Date(2024, 1, 3, 9));
    EXPECT_EQ(event->RecurrenceInfo().GetValidStatus(), rvsInvalidDuration);
}

TEST_F(RecurrenceEvents, GetEventsExpandsWithIndexesFromTheSeriesStart) {
    // Index 0 is January 1. In the leap year 2024, January to May have 152 days, so June 1 has
    // index 152 and June 4 has 155. The computed occurrences come first and the stored exception
    // after them, which is why June 3 is last.
    TSchedulerEvent* pattern = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10));
    MakeException(pattern, 153, Date(2024, 6, 2, 15));
    MakeException(pattern, 154, Date(2024, 6, 3, 15), etCustom);
    // The deleted occurrence is gone, the custom one is listed as itself.
    EXPECT_EQ(Listed(Date(2024, 6, 1), Date(2024, 6, 4, 23, 59)),
              (std::vector<std::pair<double, int>>{{Date(2024, 6, 1, 9), 152},
                                                   {Date(2024, 6, 4, 9), 155},
                                                   {Date(2024, 6, 3, 15), 154}}));
}

// Every second day from January 1 at 22:00 gives index 1 from January 3, 22:00 to January 4, 2:00.
// It belongs to a period starting at midnight on January 4, but no longer to one starting at 2:01.
TEST_F(RecurrenceEvents, GetEventsShowsAnOccurrenceThatBeganTheDayBefore) {
    Daily(Date(2024, 1, 1, 22), Date(2024, 1, 2, 2), 2);
    EXPECT_EQ(Listed(Date(2024, 1, 4), Date(2024, 1, 4, 23, 59)),
              (std::vector<std::pair<double, int>>{{Date(2024, 1, 3, 22), 1}}));
    EXPECT_EQ(Listed(Date(2024, 1, 4, 2, 1), Date(2024, 1, 4, 23, 59)).size(), 0u);
}

TEST_F(RecurrenceEvents, OriginalDateOfAnException) {
    TSchedulerEvent* pattern = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), 2);
    TSchedulerEvent* moved = MakeException(pattern, 3, Date(2024, 1, 8, 15), etCustom);
    // The original date comes from the index, not from the event's own start: 3 * 2 = 6 days after
    // January 1 is January 7, at the pattern's 9:00.
    EXPECT_DOUBLE_EQ(moved->GetOriginalDate(), Date(2024, 1, 7, 9));
    EXPECT_DOUBLE_EQ(pattern->GetOriginalDate(), Date(2024, 1, 1, 9));
}

TEST_F(RecurrenceEvents, GetOccurrenceFindsTheEventOfADay) {
    TSchedulerEvent* pattern = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), 2);
    TSchedulerEvent* moved = MakeException(pattern, 3, Date(2024, 1, 8, 15), etCustom);

    // The lookup goes by day, so noon finds the 9:00 occurrence. It also goes by original day: the
    // moved event is found on January 7 although it now starts on January 8. Computed stays empty
    // because the event is a stored one.
    const TSchedulerOccurrence replaced = pattern->GetOccurrence(Date(2024, 1, 7, 12));
    EXPECT_EQ(replaced.Event, moved);
    EXPECT_FALSE(replaced.Computed);
    EXPECT_FALSE(pattern->GetOccurrence(Date(2024, 1, 6)));
    // January 9 belongs to the series, but only a pattern can be asked for its occurrences.
    EXPECT_FALSE(moved->GetOccurrence(Date(2024, 1, 9)));

    const TSchedulerOccurrence computed = pattern->GetOccurrence(Date(2024, 1, 9));
    ASSERT_TRUE(computed);
    // A computed event is owned by the returned object, so the raw Event pointer is valid only
    // while that object lives.
    EXPECT_EQ(computed.Event, computed.Computed.get());
    EXPECT_EQ(computed.Event->EventType(), etOccurrence);
    EXPECT_EQ(computed.Event->RecurrenceIndex(), 4);
    EXPECT_DOUBLE_EQ(computed.Event->Start(), Date(2024, 1, 9, 9));
    EXPECT_DOUBLE_EQ(computed.Event->Finish(), Date(2024, 1, 9, 10));
    EXPECT_TRUE(VarEquals(computed.Event->ParentID(), pattern->ID()));
    EXPECT_EQ(computed.Event->Pattern(), pattern);
}

TEST_F(RecurrenceEvents, AComputedOccurrenceIsNeverPostedByABracket) {
    TSchedulerEvent* pattern = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10));
    const int records = storage.RecordCount();
    TSchedulerOccurrence occurrence = pattern->GetOccurrence(Date(2024, 1, 5));
    ASSERT_TRUE(occurrence);
    // Neither closing an update bracket nor posting all pending events may write the computed
    // occurrence to the store.
    storage.BeginUpdate();
    storage.EndUpdate();
    storage.PostEvents();
    EXPECT_EQ(storage.RecordCount(), records);

    // Deleting it stores the day as an exception of the series.
    occurrence.Event->Delete();
    // Deleting adds a record instead of removing one: the pattern would otherwise produce January
    // 5 again.
    ASSERT_EQ(storage.RecordCount(), records + 1);
    const std::vector<TSchedulerEvent*> chain = pattern->GetRecurrenceChain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0]->EventType(), etException);
    EXPECT_EQ(chain[0]->RecurrenceIndex(), 4);
    EXPECT_DOUBLE_EQ(chain[0]->Start(), Date(2024, 1, 5, 9));
    EXPECT_FALSE(pattern->GetOccurrence(Date(2024, 1, 6)).Computed == nullptr);
    // The deleted day still returns an event, the stored exception, so callers have to look at its
    // type.
    EXPECT_EQ(pattern->GetOccurrence(Date(2024, 1, 5)).Event, chain[0]);
}

TEST_F(RecurrenceEvents, CreateOccurrenceTurnsADayIntoARecord) {
    // The start is a Thursday and the rule runs every second week, so the days are January 4, 15
    // and 18. January 18 therefore has index 2, and Friday, January 19 yields a null pointer.
    TSchedulerEvent* pattern = MakePattern(Date(2024, 1, 4, 9), Date(2024, 1, 4, 10), [](auto& i) {
        i.SetRecurrence(reWeekly);
        i.SetPeriodicity(2);
        i.SetOccurDays(kMonday | kThursday);
    });
    storage.BeginUpdate();
    TSchedulerEvent* custom = storage.CreateOccurrence(pattern, Date(2024, 1, 18), etCustom);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->RecurrenceIndex(), 2);
    EXPECT_EQ(storage.CreateOccurrence(pattern, Date(2024, 1, 19), etCustom), nullptr);
    storage.EndUpdate();
    EXPECT_EQ(pattern->GetRecurrenceChain().size(), 1u);
}

TEST_F(RecurrenceEvents, GetOccurrencesListsThePatternsPeriod) {
    TSchedulerEvent* pattern = Daily(Date(2024, 1, 1, 9), Date(2024, 1, 1, 10), 1, 3);
    TSchedulerFilteredEventList list;
    // The three days are January 1, 2 and 3. The period starts at noon on January 2, yet that
    // day's 9:00 occurrence is listed, so the bounds work by whole days here.
    EXPECT_TRUE(
        pattern->RecurrenceInfo().GetOccurrences(list, Date(2024, 1, 2, 12), Date(2024, 1, 31)));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_DOUBLE_EQ(list.GetEvent(0)->Start(), Date(2024, 1, 2, 9));
    TSchedulerEvent* exception = MakeException(pattern, 1, Date(2024, 1, 2, 9));
    // An exception has no series of its own, so the call returns false.
    EXPECT_FALSE(
        exception->RecurrenceInfo().GetOccurrences(list, Date(2024, 1, 1), Date(2024, 1, 31)));
}

} // namespace
} // namespace kelmo
