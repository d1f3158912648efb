// The date navigator's bold days: the days that hold events, on a series with
// a deleted and a moved occurrence, kept current as the store changes.
#include "platform/scheduler/control/event_days.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/platform/scheduler_test_support.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>

namespace kelmo {
namespace {

using namespace test;

const Variant kAnn{"Ann"};
constexpr double kHour = 1.0 / 24;

TEST(EventDays, AreTheDaysOfTheShownCopiesAndFollowChanges) {
    FixedClock clock;
    TSchedulerStorage storage{&clock};
    const WeeklySeries series = AddWeeklySeries(storage, kAnn);
    const int monday = static_cast<int>(series.Monday(0));
    // Tuesday to Thursday of the first week, ending at midnight.
    TSchedulerEvent* trip = storage.createEvent();
    trip->SetStart(monday + 1);
    trip->SetFinish(monday + 4);
    trip->SetResourceID(kAnn);
    trip->Post();
    EventDays days;
    days.setStorage(&storage);
    const std::vector<SchedulerResource> ann{{kAnn, "Ann"}};
    const auto shown = [&] { return days.days(monday, monday + 27, ann); };
    // The second Monday was deleted; the third moved within its day.
    EXPECT_EQ(shown(), (std::set<int>{monday, monday + 1, monday + 2, monday + 3, monday + 14,
                                      monday + 21}));
    series.moved->BeginEditing();
    series.moved->MoveTo(series.Monday(2) + 1 + 11 * kHour);
    series.moved->EndEditing();
    trip->Delete();
    EXPECT_EQ(shown(), (std::set<int>{monday, monday + 15, monday + 21}));
    series.deleted->Delete();
    EXPECT_EQ(shown(), (std::set<int>{monday, monday + 7, monday + 15, monday + 21}));
}

TEST_F(SchedulerTest, TheNavigatorShowsDaysWithEventsInBold) {
    TSchedulerDateNavigator* navigator = scheduler.DateNavigator();
    navigator->resize(navigator->sizeHint());
    std::set<int> bold;
    navigator->OnCustomDrawDayNumber = [&](TSchedulerDateNavigator*, QPainter&,
                                           TDateNavigatorDrawInfo& info, bool&) {
        if (info.font.bold())
            bold.insert(info.date);
    };
    const auto paint = [&] {
        bold.clear();
        QImage image(navigator->size(), QImage::Format_ARGB32);
        navigator->render(&image);
        return bold;
    };
    const int tuesday = static_cast<int>(day);
    TSchedulerEvent* meeting =
        sample::AddSample(storage, {day + sample::Time(9), day + sample::Time(10), "Meeting", "Anna"});
    EXPECT_EQ(paint(), (std::set<int>{tuesday}));
    sample::AddSample(storage, {day + 2 + sample::Time(9), day + 2 + sample::Time(10), "Call", "Anna"});
    meeting->Delete();
    EXPECT_EQ(paint(), (std::set<int>{tuesday + 2}));
}

} // namespace
} // namespace kelmo
