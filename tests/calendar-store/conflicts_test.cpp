/*
 * Checks how calendar events are found to collide and how free time is found around them. The
 * tests put events into a storage on one fixed day, then ask for a yes or no, for the free ranges
 * of a span, or for the next slot that fits. Times are written as hours from that day's midnight
 * and converted on the way in and out, so the expected values read like a clock. The searches
 * return their result through start and finish, which some of them also read as input.
 */
#include "calendar-store/conflicts/conflicts_info.h"
#include "calendar-store/conflicts/free_time.h"
#include "tests/calendar-store/lists_test_support.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

// The test cases share the name Conflicts with the function under test, which is why the calls are
// written kelmo::Conflicts.
class Conflicts : public ::testing::Test {
protected:
    FixedClock clock;
    DailyStorage storage{&clock};
    const double day = EncodeDate(2024, 5, 10);
    const double hour = 1.0 / 24;
    const Variant ann{"Ann"};

    // Hours may run past 24 to reach later days: 24 + 10 is ten o'clock on the next day. The
    // default state 2 counts as busy, while 0 makes the event free.
    TSchedulerEvent* Busy(double from, double to, const Variant& resource, int state = 2) {
        return AddEventWithResource(storage, day + from * hour, day + to * hour, resource, state);
    }
    // Undoes the conversion of Busy, so a range from 9:00 to 10:00 comes back as the pair 9, 10.
    std::vector<std::pair<double, double>> Ranges(const TSchedulerEventConflictsInfo& info) {
        std::vector<std::pair<double, double>> ranges;
        for (int i = 0; i < info.TimeRanges().Count(); ++i) {
            const TSchedulerTimeRange& r = info.TimeRanges().GetItem(i);
            ranges.emplace_back((r.Start - day) / hour, (r.Finish - day) / hour);
        }
        return ranges;
    }
};

void ExpectRanges(const std::vector<std::pair<double, double>>& actual,
                  const std::vector<std::pair<double, double>>& expected) {
    // The assertion leaves this helper when the sizes differ, so the loop cannot index past the
    // shorter list. The calling test itself goes on.
    ASSERT_EQ(actual.size(), expected.size());
    // The hours come from fractions of a day and carry rounding errors, hence the tolerance. The
    // index is printed to tell which range was wrong.
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-6) << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-6) << i;
    }
}

TEST_F(Conflicts, TouchingSpansDoNotConflict) {
    TSchedulerEvent* ten = Busy(10, 11, ann);
    TSchedulerEvent* eleven = Busy(11, 12, ann);
    EXPECT_FALSE(kelmo::Conflicts(*ten, false));
    EXPECT_FALSE(kelmo::Conflicts(*eleven, false));

    // The second event now begins at 10:30, inside the first one's 10:00 to 11:00, and the
    // collision has to show from both sides.
    eleven->SetStart(day + 10.5 * hour);
    EXPECT_TRUE(kelmo::Conflicts(*ten, false));
    EXPECT_TRUE(kelmo::Conflicts(*eleven, false));
}

TEST_F(Conflicts, OnlySharedResourcesAndBusyEventsCollide) {
    TSchedulerEvent* event = Busy(10, 11, ann);
    TSchedulerEvent* bob = Busy(10, 11, Variant("Bob"));
    EXPECT_FALSE(kelmo::Conflicts(*event, false));
    TSchedulerEvent* free = Busy(10, 11, ann, 0);
    EXPECT_FALSE(kelmo::Conflicts(*event, false));
    EXPECT_FALSE(kelmo::Conflicts(*free, false)); // free never conflicts
    // Same hours as before: the change of resource alone turns the two into a conflict.
    bob->SetResourceID(ann);
    EXPECT_TRUE(kelmo::Conflicts(*event, false));
}

// The flag decides whether an event without a resource collides with one that has a resource. The
// answer must be the same whichever of the two is asked, and CreateConflictsInfo must agree with
// Conflicts.
TEST_F(Conflicts, EventsWithoutResourceFollowTheRule) {
    TSchedulerEvent* event = Busy(10, 11, ann);
    TSchedulerEvent* nobody = AddEvent(storage, day + 10 * hour, day + 11 * hour);
    EXPECT_FALSE(kelmo::Conflicts(*event, false));
    EXPECT_TRUE(kelmo::Conflicts(*event, true));
    EXPECT_FALSE(kelmo::Conflicts(*nobody, false));
    EXPECT_TRUE(kelmo::Conflicts(*nobody, true));

    std::unique_ptr<TSchedulerEventConflictsInfo> info = CreateConflictsInfo(*event, true);
    EXPECT_TRUE(info->HasConflicts());
    EXPECT_FALSE(CreateConflictsInfo(*event, false)->HasConflicts());
}

TEST_F(Conflicts, ASeriesIsTestedAMonthAheadButNeverAgainstItself) {
    TSchedulerEvent* pattern = AddPattern(storage, day + 9 * hour, day + 10 * hour);
    pattern->SetResourceID(ann);
    // This changed occurrence lies at 9:30 on day 3, within the hours of the series and on the
    // same resource, yet it belongs to the series and must not count against it.
    TSchedulerEvent* custom = AddOccurrenceRecord(storage, pattern, 3, etCustom);
    custom->SetStart(day + 3 + 9.5 * hour);
    EXPECT_FALSE(kelmo::Conflicts(*pattern, false));

    // Day 29 at 9:30 is still within the stretch looked at, day 31 is not.
    TSchedulerEvent* far = Busy(29 * 24 + 9.5, 29 * 24 + 10, ann);
    EXPECT_TRUE(kelmo::Conflicts(*pattern, false));
    far->SetStart(day + 31 + 9.5 * hour);
    far->SetFinish(day + 31 + 10 * hour);
    EXPECT_FALSE(kelmo::Conflicts(*pattern, false));
}

TEST_F(Conflicts, FreeRangesOfABusyDay) {
    Busy(10, 11, ann);
    Busy(10.5, 12, ann);
    Busy(14, 14, ann); // no length: merged like any other, the walk moves on
    // Seconds only come from outside (a stream, another program): the setters
    // keep whole minutes.
    Busy(15, 16, ann)
        ->SetValue(storage.FinishField(), Variant::Date(day + 15 * hour + 10.0 / 86400));
    Busy(15, 16, ann)
        ->SetValue(storage.StartField(), Variant::Date(day + 15 * hour + 50.0 / 86400));
    Busy(12, 13, ann, 0); // free
    // Events at 10:00 to 11:00 and 10:30 to 12:00 merge into one busy block up to 12:00. The free
    // event at 12:00 takes nothing away, and the one without length at 14:00 only splits the gap
    // in two.
    const TSchedulerEventConflictsInfo info(&storage, false, day + 9 * hour, day + 17 * hour, ann,
                                            nullptr);
    EXPECT_TRUE(info.HasConflicts());
    // The 40 seconds between 15:00:10 and 15:00:50 are no free range.
    ExpectRanges(Ranges(info), {{9, 10}, {12, 14}, {14, 15}, {16, 17}});
}

TEST_F(Conflicts, WholeSpanIsFreeWhenNothingIsThere) {
    const TSchedulerEventConflictsInfo info(&storage, false, day + 9 * hour, day + 17 * hour, ann,
                                            nullptr);
    EXPECT_FALSE(info.HasConflicts());
    ExpectRanges(Ranges(info), {{9, 17}});
}

TEST_F(Conflicts, ExceptEventSeriesIsNotCounted) {
    TSchedulerEvent* mine = Busy(10, 11, ann);
    Busy(12, 13, ann);
    const TSchedulerEventConflictsInfo info(&storage, false, day + 9 * hour, day + 17 * hour, ann,
                                            mine);
    // Without the exception the first range would end at 10:00. With the event at 10:00 to 11:00
    // left out it runs on to 12:00.
    ExpectRanges(Ranges(info), {{9, 12}, {13, 17}});
}

// The event lasts one hour. The gap from 12:00 to 12:30 is too short for it, so the first fit is
// 13:00 to 14:00. The search reports the time and does not move the event.
TEST_F(Conflicts, FindAvailableTimeForAnEventThatConflicts) {
    Busy(9, 10, ann);
    Busy(10, 12, ann);
    Busy(12.5, 13, ann);
    TSchedulerEvent* event = Busy(9.5, 10.5, ann);
    double start = 0, finish = 0;
    ASSERT_TRUE(FindAvailableTime(storage, *event, false, start, finish));
    EXPECT_NEAR((start - day) / hour, 13, 1e-6);
    EXPECT_NEAR((finish - day) / hour, 14, 1e-6);
    EXPECT_DOUBLE_EQ(event->Start(), day + 9.5 * hour); // untouched

    // An event without conflict gives false, so false alone does not mean that no room was found.
    // The start handed back is then the event's own.
    TSchedulerEvent* alone = Busy(20, 21, Variant("Bob"));
    EXPECT_FALSE(FindAvailableTime(storage, *alone, false, start, finish));
    EXPECT_DOUBLE_EQ(start, alone->Start());
}

TEST_F(Conflicts, FindAvailableTimeOverARange) {
    Busy(9, 10, ann);
    Busy(10.5, 12, ann);
    double start = day + 9 * hour, finish = day + 10 * hour;
    // Half an hour fits between the two; an hour only after the second.
    ASSERT_TRUE(FindAvailableTime(storage, start, finish, false, ann, false, 0.5 * hour, nullptr));
    EXPECT_NEAR((start - day) / hour, 10, 1e-6);
    EXPECT_NEAR((finish - day) / hour, 10.5, 1e-6);
    // The first search overwrote both values, so they are set again. With a length of 0 the search
    // takes the length of the span passed in, here one hour, which first fits at 12:00.
    start = day + 9 * hour;
    finish = day + 10 * hour;
    ASSERT_TRUE(FindAvailableTime(storage, start, finish, false, ann, false, 0, nullptr));
    EXPECT_NEAR((start - day) / hour, 12, 1e-6);
}

TEST_F(Conflicts, AllDaySearchNeedsWholeFreeDays) {
    Busy(10, 11, ann);              // day 0
    Busy(24 + 10, 24 + 11, ann, 0); // day 1: only a free event
    Busy(48 + 10, 48 + 11, ann);    // day 2
    double start = day, finish = day;
    // Day 0 is busy and the free event on day 1 does not count, giving day 1 to day 2. Two days in
    // a row must also pass the busy day 2, so they start on day 3.
    ASSERT_TRUE(FindAvailableAllDay(storage, start, finish, ann, false, 1));
    EXPECT_DOUBLE_EQ(start, day + 1);
    EXPECT_DOUBLE_EQ(finish, day + 2);
    start = day;
    ASSERT_TRUE(FindAvailableAllDay(storage, start, finish, ann, false, 2));
    EXPECT_DOUBLE_EQ(start, day + 3);
    EXPECT_DOUBLE_EQ(finish, day + 5);

    // Busy every day for the 31 days looked at.
    for (int d = 1; d <= 31; ++d)
        Busy(d * 24 + 10, d * 24 + 11, ann);
    start = day;
    finish = day + 1;
    EXPECT_FALSE(FindAvailableAllDay(storage, start, finish, ann, false, 1));
    // A failed search leaves the start that was passed in.
    EXPECT_DOUBLE_EQ(start, day);
}

TEST_F(Conflicts, SeriesSearchShiftsInTenMinuteStepsAndLeavesTheSeries) {
    TSchedulerEvent* pattern = AddPattern(storage, day + 9 * hour, day + 10 * hour);
    pattern->SetResourceID(ann);
    Busy(9.5, 10.25, ann);
    double start = 0, finish = 0;
    // 10:15 is free, 10:20 is the first ten-minute step there.
    ASSERT_TRUE(FindAvailableTime(storage, *pattern, false, start, finish));
    // The series must move past 10:15. Seven steps reach 10:10, which still overlaps, and the
    // eighth reaches 10:20, 80 minutes after 9:00.
    EXPECT_NEAR((start - day) / hour, 9 + 80.0 / 60, 1e-6);
    EXPECT_NEAR((finish - day) / hour, 10 + 80.0 / 60, 1e-6);
    EXPECT_DOUBLE_EQ(pattern->Start(), day + 9 * hour);
    EXPECT_FALSE(pattern->IsEditing());

    // Busy all day every day: 144 steps, nothing found, the series as it was.
    for (int d = 0; d <= 31; ++d)
        Busy(d * 24, d * 24 + 24, ann);
    // 144 steps of ten minutes make up 24 hours. Having tried them, the search must leave the
    // series at its old start and out of editing.
    EXPECT_FALSE(FindAvailableTime(storage, *pattern, false, start, finish));
    EXPECT_DOUBLE_EQ(pattern->Start(), day + 9 * hour);
    EXPECT_FALSE(pattern->IsEditing());
}

} // namespace
} // namespace kelmo
