// The Deleting Old Events window on a fake main window, over a calendar with
// a weekly series that has exceptions, on the real occurrence calculator.
#include "calendar-store/core/event.h"
#include "dialogs/form9_deleting_old_events.h"
#include "platform/app/scripted_ask_service.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/support/fake_window_context.h"

#include <QDateEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kelmo;
using namespace kelmo::test;

namespace {

const QDate kChosen(2024, 6, 3);
// The same moment as kChosen, in the store's unit: days since 1899-12-30, with the time of day as
// the fraction.
const double kMidnight = 45446; // 2024-06-03 0:00
const double kMinute = 1.0 / (24 * 60);

std::vector<std::string> captions(const TSchedulerStorage& store) {
    std::vector<std::string> result;
    for (int index = 0; index < store.GetEventCount(); ++index)
        result.push_back(store.GetEvent(index)->Caption());
    return result;
}

class DeletingOldEvents : public testing::Test {
protected:
    // Adds a one-hour event given by its finish, since the finish decides whether it is deleted.
    void add(const std::string& caption, double finish) {
        TSchedulerEvent* event = program_.calendar.createEvent();
        event->SetCaption(caption);
        event->SetStart(finish - 1.0 / 24);
        event->SetFinish(finish);
        event->Post();
    }
    // Opens the window on the chosen date (or an emptied field) and presses Delete.
    void deleteOlderThan(std::optional<QDate> date) {
        TForm9 window(program_.context());
        window.created();
        EXPECT_EQ(window.DateEdit1->date(), QDate::currentDate());
        if (date)
            window.DateEdit1->setDate(*date);
        else
            window.clearDate();
        // Shown first, so that being invisible afterwards means the window has closed.
        window.show();
        window.BtnDefault->click();
        EXPECT_FALSE(window.isVisible()) << "either way the window closes";
    }

    ScriptedAskService asked_;
    FakeWindowContext program_;
};

TEST_F(DeletingOldEvents, DeletesSingleEventsThatFinishedBeforeTheDaysStart) {
    AddWeeklySeries(program_.calendar, Variant("WS07"), "old series");
    // This event starts at 23:00 the day before and still stays: only a finish before 0:00 of the
    // chosen day counts, and this one is exactly at 0:00.
    add("ends at 0:00", kMidnight);
    add("a minute earlier", kMidnight - kMinute);
    // Deleting an event moves the next one into its index. A loop that simply counted upwards
    // would pass over every second one of these neighbours.
    add("old 1", kMidnight - 30);
    add("old 2", kMidnight - 20);
    add("old 3", kMidnight - 10);
    add("later", kMidnight + 1);

    deleteOlderThan(kChosen);
    std::vector<std::string> single;
    int recurring = 0;
    for (int index = 0; index < program_.calendar.GetEventCount(); ++index) {
        const TSchedulerEvent& event = *program_.calendar.GetEvent(index);
        // The exceptions of a series count as recurring too, so all three of its events are
        // counted here and none appear among the single ones.
        if (event.IsRecurring())
            ++recurring;
        else
            single.push_back(event.Caption());
    }
    EXPECT_EQ(single, (std::vector<std::string>{"ends at 0:00", "later"}))
        << "three adjacent old events go in one press";
    EXPECT_EQ(recurring, 3) << "the old series stays with its two exceptions";
    // The main window is refreshed once for the whole deletion, not once per event.
    EXPECT_EQ(program_.refreshes, 1);
    EXPECT_TRUE(asked_.messages().isEmpty());
}

TEST_F(DeletingOldEvents, AnEmptiedDateOrAnEmptyCalendarDeletesNothing) {
    add("long ago", 3); // 1900-01-02
    deleteOlderThan(std::nullopt);
    EXPECT_EQ(captions(program_.calendar), std::vector<std::string>{"long ago"});

    // A calendar without events, this time with the date still at today, so only the lack of
    // events is tested.
    FakeWindowContext empty;
    TForm9 window(empty.context());
    window.created();
    window.BtnDefault->click();
    EXPECT_EQ(empty.calendar.GetEventCount(), 0);
}

TEST_F(DeletingOldEvents, RefusesWhileTheManagerCorrectsOrIsOffline) {
    // Pairs the server state text of the main window with the refusal it must lead to. A null
    // refusal means that the deletion goes ahead.
    const std::pair<const char*, const char*> cases[] = {
        {"The KelmoManager is correcting the Calendar, please wait...",
         "Sorry, the KelmoManager is correcting the Calendar, please try later."},
        {"If the KelmoServer is offline, you can view the KelmoCalendar, but not make changes.",
         "Sorry, the KelmoManager is offline, please try later."},
        {"", nullptr}, // the manager's windows: no server state refuses
    };
    for (const auto& [state, refusal] : cases) {
        SCOPED_TRACE(state);
        // A new service and context for each state, so messages and events are counted from zero.
        // While it exists, this service gets the messages instead of the fixture's.
        ScriptedAskService asked;
        FakeWindowContext program;
        program.serverState = state;
        TSchedulerEvent* event = program.calendar.createEvent();
        event->SetStart(kMidnight - 1);
        // The event ends almost a whole day before the limit, so nothing but the server state can
        // keep it from being deleted.
        event->SetFinish(kMidnight - 1 + kMinute);
        event->Post();
        TForm9 window(program.context());
        window.created();
        window.DateEdit1->setDate(kChosen);
        window.BtnDefault->click();
        if (refusal) {
            ASSERT_EQ(asked.messages().size(), 1);
            EXPECT_EQ(asked.messages().first().text, refusal);
            EXPECT_EQ(program.calendar.GetEventCount(), 1);
        } else {
            EXPECT_TRUE(asked.messages().isEmpty());
            EXPECT_EQ(program.calendar.GetEventCount(), 0);
        }
    }
}

} // namespace
