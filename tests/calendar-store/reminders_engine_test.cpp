/*
 * Tests the reminders engine against a clock that the tests set and timers that they fire by hand.
 * Most of the cases share a fixture, which records alerts and window calls: a test adds events,
 * moves the clock, ticks, and then looks at the reminder list and the records. Moving the clock
 * has no effect by itself; the engine reacts when a timer fires, when it is told of a change of
 * system time, or when it is called directly. The last test does without the fixture and runs a
 * stored daily pattern through a plain store.
 */
#include "calendar-store/core/recurrence_info_data.h"
#include "calendar-store/reminders/reminders.h"
#include "tests/calendar-store/lists_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelmo {
namespace {

using namespace test;

// Lives in the fixture rather than in the window, so the counts remain readable after a window
// object is gone.
struct WindowLog {
    int shows = 0;
    int closes = 0;
    int restores = 0;
    int flashes = 0;
};

// Stands in for the real reminder window: it keeps the shown state the engine asks for and counts
// calls in the shared log.
struct FakeWindow : IReminderWindow {
    explicit FakeWindow(WindowLog& log) : log(log) {}
    void ShowWithoutActivation() override {
        shown = true;
        ++log.shows;
    }
    void Close() override {
        shown = false;
        ++log.closes;
    }
    bool IsShown() const override { return shown; }
    void SaveSelection() override {}
    void RestoreSelection() override { ++log.restores; }
    void FlashCaption() override { ++log.flashes; }
    WindowLog& log;
    bool shown = false;
};

class RemindersEngine : public ::testing::Test {
protected:
    // A whole day number. Times are built by adding fractions of a day, so day + 10.25 * hour is
    // 10:15.
    const double day = EncodeDate(2024, 5, 10);
    const double hour = 1.0 / 24;
    const double minute = 1.0 / 1440;
    // The clock and timers are declared before the store, which receives pointers to both, so they
    // are destroyed after it.
    FixedClock clock;
    ManualTimers timers;
    WindowLog window;
    // Captions in the order of their alerts; a caption that alerts twice appears twice.
    std::vector<std::string> alerts;
    std::unique_ptr<DailyStorage> storage;

    void SetUp() override {
        // The factory captures this fixture, which is why TearDown has to clear it before the
        // fixture goes away.
        ReminderWindowClass = [this](TSchedulerReminders&) {
            return std::make_unique<FakeWindow>(window);
        };
        // Tests start at 9:00 unless they set another time, so an event at 9:00 with the default
        // lead of 15 minutes is already due.
        clock.now = day + 9 * hour;
        storage = std::make_unique<DailyStorage>(&clock, &timers);
        // The handled flag is left as it came, so the alert is recorded and the reminder still
        // enters the list.
        Reminders().OnAlertReminder = [this](TSchedulerReminders*, TSchedulerReminder* r, bool&) {
            alerts.push_back(r->Event()->Caption());
        };
    }
    void TearDown() override {
        // The store goes first, while the window log it may still reach is alive.
        storage.reset();
        ReminderWindowClass = nullptr;
    }

    TSchedulerReminders& Reminders() { return storage->Reminders(); }
    // Every timer that is due fires (the clock is set by the test).
    void Tick() { timers.FireAll(); }
    // Adds a one-hour event that reminds `lead` minutes before its start.
    TSchedulerEvent* AddReminderEvent(double start, const std::string& caption, int lead = 15) {
        TSchedulerEvent* event = storage->createEvent();
        event->SetCaption(caption);
        event->SetReminderMinutesBeforeStart(lead);
        event->SetStart(start);
        event->SetFinish(start + hour);
        event->SetReminder(true);
        event->Post();
        return event;
    }
    // Adds a half-hour pattern. The number of days between its start and `day` is also the index
    // of today's occurrence, as indexes count from 0.
    TSchedulerEvent* AddReminderPattern(double start, const std::string& caption, int lead) {
        TSchedulerEvent* pattern = AddPattern(*storage, start, start + 0.5 * hour, caption);
        pattern->SetReminderMinutesBeforeStart(lead);
        pattern->SetReminder(true);
        return pattern;
    }
    // Gives the recurrence index of each listed reminder, in list order, so that a test can tell
    // which day's occurrence is shown.
    std::vector<int> ListedOccurrences() {
        std::vector<int> indexes;
        for (int i = 0; i < Reminders().Count(); ++i)
            indexes.push_back(Reminders().Items(i)->Event()->RecurrenceIndex());
        return indexes;
    }
};

TEST_F(RemindersEngine, DueReminderEntersAtTheFirstRefreshAtOrAfterItsMoment) {
    AddReminderEvent(day + 10.25 * hour, "meeting"); // reminds at 10:00
    // Ten seconds before the moment, as 10 / 86400 of a day is ten seconds.
    clock.now = day + 10 * hour - 10.0 / 86400;
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);
    // The reminders timer is aimed at the reminder, ten seconds ahead.
    EXPECT_EQ(timers.CountWithInterval(10000), 1);

    clock.now = day + 10 * hour;
    Tick();
    ASSERT_EQ(Reminders().Count(), 1);
    EXPECT_EQ(Reminders().Items(0)->Event()->Caption(), "meeting");
    EXPECT_EQ(alerts, std::vector<std::string>{"meeting"});
    EXPECT_EQ(window.shows, 1);

    // The reminder is still due and listed a minute later, but must not alert again.
    clock.now += minute;
    Tick();
    EXPECT_EQ(alerts.size(), 1u); // alerted once
    // An index outside the list gives null on either side, not an exception.
    EXPECT_EQ(Reminders().Items(1), nullptr);
    EXPECT_EQ(Reminders().Items(-1), nullptr);
}

TEST_F(RemindersEngine, DailyPatternDueYesterdayAndTodayShowsOneReminder) {
    // Occurrences 0, 1 and 2 fall on the 8th, 9th and 10th, and at noon on the 10th all three are
    // past their moment of 9:45. Just the latest is listed, with a single alert.
    AddReminderPattern(day - 2 + 10 * hour, "daily", 15);
    clock.now = day + 12 * hour;
    Tick();
    EXPECT_EQ(ListedOccurrences(), std::vector<int>{2});
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(RemindersEngine, DismissingAnOccurrenceMovesTheDismissDate) {
    TSchedulerEvent* pattern = AddReminderPattern(day - 1 + 10 * hour, "daily", 15);
    clock.now = day + 10 * hour;
    Tick();
    ASSERT_EQ(ListedOccurrences(), std::vector<int>{1});
    Reminders().Items(0)->Dismiss();
    // The date moves past today's occurrence, so it cannot return, while tomorrow's still reminds
    // as checked below.
    EXPECT_DOUBLE_EQ(pattern->RecurrenceInfo().DismissDate(), day + 1);
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);
    // Dismissing the one reminder leaves the list empty, and that closes the window.
    EXPECT_EQ(window.closes, 1);

    clock.now = day + 1 + 9.75 * hour; // the next day's moment
    Tick();
    EXPECT_EQ(ListedOccurrences(), std::vector<int>{2});
}

TEST_F(RemindersEngine, OccurrenceOfTomorrowDoesNotAlertEarly) {
    // Every day at 00:10 with 30 minutes' lead: each reminds at 23:40 the day
    // before, so tomorrow's falls due later today.
    AddReminderPattern(day - 3 + 10 * minute, "night shift", 30);
    clock.now = day + 10 * hour;
    Tick();
    // Occurrence 3 starts today at 00:10 and was due yesterday at 23:40. Occurrence 4 starts
    // tomorrow at 00:10, so it has to wait until 23:40 today.
    EXPECT_EQ(ListedOccurrences(), std::vector<int>{3}); // today's, not tomorrow's
    Reminders().Items(0)->Dismiss();
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);

    // One minute before the moment of occurrence 4, the list must still be empty.
    clock.now = day + 23 * hour + 39 * minute;
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);
    clock.now = day + 23 * hour + 40 * minute;
    Tick();
    EXPECT_EQ(ListedOccurrences(), std::vector<int>{4});
}

TEST_F(RemindersEngine, DismissFindsItsEventByIdentifierAfterTheStoreChanged) {
    TSchedulerEvent* first = AddReminderEvent(day + 9 * hour, "first");
    TSchedulerEvent* second = AddReminderEvent(day + 9 * hour + 10 * minute, "second");
    // At 9:00 both are due: the first since 8:45, the second since 8:55.
    Tick();
    ASSERT_EQ(Reminders().Count(), 2);
    // Taken before the delete, so the event can be looked up again after the rebuild without using
    // the old pointer.
    const Variant secondID = second->ID();
    first->Delete(); // the store rebuilds; the reminders keep their copies
    ASSERT_EQ(Reminders().Count(), 2);
    // One of these reminders belongs to the deleted event. Dismissing it must do no harm and must
    // not keep the other from reaching its own event.
    for (int i = 0; i < Reminders().Count(); ++i) {
        TSchedulerReminder* reminder = Reminders().Items(i);
        EXPECT_FALSE(reminder->Event()->Caption().empty());
        reminder->Dismiss();
    }
    TSchedulerEvent* stored = storage->GetEventByID(secondID);
    ASSERT_NE(stored, nullptr);
    // Dismissing a plain event switches its reminder off in the store; a pattern gets a new
    // dismiss date instead.
    EXPECT_FALSE(stored->Reminder());
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);
}

TEST_F(RemindersEngine, SnoozeRoundsToTheMinuteAndTakesAtLeastOne) {
    TSchedulerEvent* event = AddReminderEvent(day + 10.25 * hour, "meeting");
    clock.now = day + 10 * hour + 3 * minute + 40.0 / 86400;
    Tick();
    ASSERT_EQ(Reminders().Count(), 1);
    Reminders().Items(0)->Snooze(5 * minute);
    // 10:03:40 plus five minutes is 10:08:40, and the expected 10:08 shows that the seconds are
    // cut off, not rounded to the nearest minute.
    EXPECT_DOUBLE_EQ(event->ReminderDate(), day + 10 * hour + 8 * minute);
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);

    clock.now = day + 10 * hour + 8 * minute;
    Tick();
    ASSERT_EQ(Reminders().Count(), 1);
    // A reminder that returns after a snooze counts as new and alerts a second time.
    EXPECT_EQ(alerts.size(), 2u);
    // A snooze of zero would be due again at once, so it is raised to one minute: 10:08 becomes
    // 10:09.
    Reminders().Items(0)->Snooze(0);
    EXPECT_DOUBLE_EQ(event->ReminderDate(), day + 10 * hour + 9 * minute);
}

TEST_F(RemindersEngine, SnoozingAnOccurrenceMovesThePatternsReminder) {
    TSchedulerEvent* pattern = AddReminderPattern(day + 10 * hour, "daily", 15);
    clock.now = day + 9.75 * hour;
    Tick();
    ASSERT_EQ(Reminders().Count(), 1);
    Reminders().Items(0)->Snooze(10 * minute);
    // The occurrence has no reminder date of its own to keep, so the pattern's moves from 9:45 to
    // 9:55.
    EXPECT_DOUBLE_EQ(pattern->ReminderDate(), day + 9.75 * hour + 10 * minute);
    // The dismiss date stays before the first occurrence, so occurrence 0 can come back when the
    // snooze ends.
    EXPECT_DOUBLE_EQ(pattern->RecurrenceInfo().DismissDate(), day - 1);
    // The change must be complete after the call, with the pattern not left in edit mode.
    EXPECT_FALSE(pattern->IsEditing());
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);
    clock.now += 10 * minute;
    Tick();
    EXPECT_EQ(ListedOccurrences(), std::vector<int>{0});
}

TEST_F(RemindersEngine, DueTimeTexts) {
    // The count is cut down to whole units, so 90 minutes is "1 hour" and 10079 is "6 days", one
    // minute short of a week. Negative minutes are overdue and are worded by their size.
    const struct {
        int minutes;
        const char* text;
    } cases[] = {{0, "Now"},
                 {1, "1 minute"},
                 {59, "59 minutes"},
                 {60, "1 hour"},
                 {90, "1 hour"},
                 {1439, "23 hours"},
                 {1440, "1 day"},
                 {10079, "6 days"},
                 {10080, "1 week"},
                 {30240, "3 weeks"},
                 {-5, "5 minutes overdue"},
                 {-2880, "2 days overdue"}};
    for (const auto& c : cases)
        EXPECT_EQ(DueTimeInfoToText(MinutesToDueTimeInfo(c.minutes)), c.text) << c.minutes;

    // Unit 1 is hours here. Count holds the one whole hour, while Minutes keeps the full 90
    // without its sign.
    const TSchedulerReminderDueTimeInfo info = MinutesToDueTimeInfo(-90);
    EXPECT_EQ(info.Kind, dtkOverdue);
    EXPECT_EQ(info.Unit, 1);
    EXPECT_EQ(info.Count, 1);
    EXPECT_EQ(info.Minutes, 90);

    // A lead of 60 minutes makes the 10:00 meeting due at 9:00, the fixture's time, so there is a
    // reminder to ask about.
    AddReminderEvent(day + 10 * hour, "meeting", 60);
    Tick();
    ASSERT_EQ(Reminders().Count(), 1);
    TSchedulerReminder* reminder = Reminders().Items(0);
    // The text measures from the given time to the event's start, not to the reminder's moment:
    // 9:59 is one minute before 10:00, and 12:00 is two hours after it.
    EXPECT_EQ(Reminders().GetEventDueTimeText(reminder, day + 9 * hour + 59 * minute), "1 minute");
    EXPECT_EQ(Reminders().GetEventDueTimeText(reminder, day + 8.5 * hour), "1 hour");
    EXPECT_EQ(Reminders().GetEventDueTimeText(reminder, day + 12 * hour), "2 hours overdue");
    // The handler receives the finished text and may change it. At 10:00 the kind is dtkNow, so
    // "Now" becomes "Now!".
    Reminders().OnGetEventDueTimeText =
        [](TSchedulerReminders*, TSchedulerReminder*, const TSchedulerReminderDueTimeInfo& i,
           std::string& text) { text += i.Kind == dtkNow ? "!" : ""; };
    EXPECT_EQ(Reminders().GetEventDueTimeText(reminder, day + 10 * hour), "Now!");
}

TEST_F(RemindersEngine, WindowCaptionCountsTheReminders) {
    // Zero takes the plural, and so does any count here other than one.
    EXPECT_EQ(Reminders().GetReminderWindowCaption(), "0 Reminders");
    AddReminderEvent(day + 9 * hour, "one");
    Tick();
    EXPECT_EQ(Reminders().GetReminderWindowCaption(), "1 Reminder");
    AddReminderEvent(day + 9 * hour, "two");
    AddReminderEvent(day + 9 * hour, "three");
    Tick();
    EXPECT_EQ(Reminders().GetReminderWindowCaption(), "3 Reminders");
    // The handler gets the built caption with its count and can put text around it.
    Reminders().OnGetReminderWindowCaption = [](TSchedulerReminders*, std::string& caption) {
        caption = "Kelmo: " + caption;
    };
    EXPECT_EQ(Reminders().GetReminderWindowCaption(), "Kelmo: 3 Reminders");
}

TEST_F(RemindersEngine, WindowComesUpFlashesAndGoesWithTheList) {
    AddReminderEvent(day + 9 * hour, "one");
    Tick();
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(window.flashes, 0);
    // 9.1 hours is 9:06, which reminds at 8:51 and so is due as well. The window is already up, so
    // it flashes instead of being shown again.
    AddReminderEvent(day + 9.1 * hour, "two");
    Tick();
    EXPECT_EQ(window.shows, 1);
    EXPECT_EQ(window.flashes, 1);
    EXPECT_GT(window.restores, 0);

    Reminders().DismissAll();
    Tick(); // the store's deferred refresh
    EXPECT_EQ(Reminders().Count(), 0);
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(Reminders().IsReminderWindowShown());
}

TEST_F(RemindersEngine, SnoozeAllEmptiesTheListAtOnce) {
    AddReminderEvent(day + 9 * hour, "one");
    AddReminderEvent(day + 9 * hour, "two");
    Tick();
    ASSERT_EQ(Reminders().Count(), 2);
    // No tick follows, so the list and the window must have changed by the time the call returns.
    Reminders().SnoozeAll(5 * minute);
    EXPECT_EQ(Reminders().Count(), 0);
    EXPECT_EQ(window.closes, 1);
}

TEST_F(RemindersEngine, HandlersDecide) {
    // Without the window the alert handler still runs.
    Reminders().SetUseReminderWindow(false);
    AddReminderEvent(day + 9 * hour, "quiet");
    Tick();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(window.shows, 0);

    // A handled alert is offered again at the next validation while due.
    bool handle = true;
    // Replaces the fixture's handler. It reads `handle` by reference, so the test can change the
    // answer between refreshes.
    Reminders().OnAlertReminder = [&](TSchedulerReminders*, TSchedulerReminder* r, bool& handled) {
        alerts.push_back(r->Event()->Caption());
        handled = handle;
    };
    AddReminderEvent(day + 9 * hour, "handled");
    Tick();
    // The one listed reminder is "quiet"; an alert that the handler takes over does not enter the
    // list.
    EXPECT_EQ(Reminders().Count(), 1);
    Reminders().RefreshReminders();
    EXPECT_EQ(std::count(alerts.begin(), alerts.end(), "handled"), 2);
    // With the alert no longer taken over, the next refresh adds the second reminder to the list.
    handle = false;
    Reminders().RefreshReminders();
    EXPECT_EQ(Reminders().Count(), 2);

    // A handled dismissal leaves the event alone.
    Reminders().OnDismissReminder = [](TSchedulerReminders*, TSchedulerReminder*, bool& handled) {
        handled = true;
    };
    Reminders().Items(0)->Dismiss();
    EXPECT_TRUE(storage->GetEvent(0)->Reminder());
}

TEST_F(RemindersEngine, InactiveEngineDoesNothing) {
    // Switched off before the event is added, so neither the change nor the tick may start a
    // timer.
    Reminders().SetActive(false);
    AddReminderEvent(day + 9 * hour, "one");
    Tick();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(Reminders().Count(), 0);
    EXPECT_TRUE(timers.running.empty());

    // Switching on refreshes within the call: the alert is there without a tick.
    Reminders().SetActive(true);
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(RemindersEngine, ClockChangeRefreshesAtOnce) {
    AddReminderEvent(day + 10.25 * hour, "meeting");
    Tick();
    EXPECT_EQ(Reminders().Count(), 0);
    // The moment of 10:00 has been skipped over. The notice of the time change must find the
    // reminder without waiting for a timer.
    clock.now = day + 10.5 * hour; // the clock was put forward
    NotifySystemTimeChanged();
    EXPECT_EQ(Reminders().Count(), 1);
}

TEST_F(RemindersEngine, MidnightRebuildsTheCache) {
    // Starts tomorrow at 1:00 and reminds at 0:30, so today's cache must leave it out.
    AddReminderEvent(day + 1 + hour, "after midnight", 30);
    Tick();
    EXPECT_EQ(Reminders().EventsCache().GetCount(), 0);
    // The events timer waits until midnight.
    EXPECT_EQ(timers.CountWithInterval(15 * 3600 * 1000), 1);
    clock.now = day + 1;
    Tick();
    EXPECT_EQ(Reminders().EventsCache().GetCount(), 1);
    // The event is now cached, but its moment is still half an hour away.
    EXPECT_EQ(Reminders().Count(), 0);
}

TEST_F(RemindersEngine, DefaultsOfNewEvents) {
    // A negative lead is raised to 0.
    Reminders().SetDefaultMinutesBeforeStart(-5);
    EXPECT_EQ(Reminders().DefaultMinutesBeforeStart(), 0);
    Reminders().SetDefaultReminder(true);
    Reminders().SetDefaultMinutesBeforeStart(20);
    // The defaults are taken over when the event is created, so they have to be set before this
    // call.
    TSchedulerEvent* event = storage->createEvent();
    EXPECT_TRUE(event->Reminder());
    EXPECT_EQ(event->ReminderMinutesBeforeStart(), 20);
    // The event was never posted, so it is dropped here.
    event->Cancel();
}

} // namespace
} // namespace kelmo

namespace kelmo {
namespace {

using namespace test;

// The store's own occurrence calculator, with a stored daily pattern.
TEST(RemindersWithStoredPatterns, DailyPatternRemindsOncePerPassAndNotEarly) {
    const double day = EncodeDate(2024, 5, 10);
    FixedClock clock;
    // At 10:00 today's occurrence, due yesterday at 23:40, is long due, while tomorrow's is not
    // due before 23:40 tonight.
    clock.now = day + 10.0 / 24;
    ManualTimers timers;
    TSchedulerStorage storage(&clock, &timers);
    TSchedulerEvent* pattern = storage.createEvent();
    pattern->SetReminderMinutesBeforeStart(30);
    pattern->SetStart(day - 3 + 10.0 / 1440); // 00:10, reminding at 23:40 the day before
    pattern->SetFinish(day - 3 + 40.0 / 1440);
    pattern->SetEventType(etPattern);
    // The calls above make the event a pattern, and these give it its daily rule before Post
    // stores it.
    pattern->RecurrenceInfo().SetRecurrence(reDaily);
    pattern->RecurrenceInfo().SetDayType(dtEveryDay);
    pattern->RecurrenceInfo().SetPeriodicity(1);
    pattern->SetReminder(true);
    pattern->Post();
    timers.FireAll();

    TSchedulerReminders& reminders = storage.Reminders();
    ASSERT_EQ(reminders.Count(), 1);
    EXPECT_DOUBLE_EQ(reminders.Items(0)->Event()->Start(), day + 10.0 / 1440); // today's
    reminders.Items(0)->Dismiss();
    timers.FireAll();
    EXPECT_EQ(reminders.Count(), 0);
    // 23:40 is the exact moment of tomorrow's occurrence, which starts at 00:10.
    clock.now = day + 23.0 / 24 + 40.0 / 1440;
    timers.FireAll();
    ASSERT_EQ(reminders.Count(), 1);
    EXPECT_DOUBLE_EQ(reminders.Items(0)->Event()->Start(), day + 1 + 10.0 / 1440);
}

} // namespace
} // namespace kelmo
