// The view commands of the programs as the control carries them out, the
// saved view options, the date navigator's drawing hooks and moving an event
// to another resource.
#include "platform/scheduler/views/date_navigator.h"
#include "platform/scheduler/control/scheduler_dates.h"
#include "tests/platform/scheduler_test_support.h"

#include <QImage>
#include <QPainter>
#include <QStackedWidget>

namespace kelmo::test {
namespace {

using sample::Time;

// The commands run in turn on one control, so each also shows that the view left behind by the
// previous one does not get in the way.
TEST_F(SchedulerTest, ViewCommandsShowTheirDays) {
    const int today = fromQDate(QDate::currentDate());
    const int tuesday = static_cast<int>(day);
    scheduler.SelectToday();
    scheduler.SetDayViewActive();
    EXPECT_EQ(scheduler.ActiveView(), TSchedulerViewKind::Day);
    EXPECT_EQ(View()->days(), std::vector<int>{today});

    scheduler.GoToDate(tuesday, gdmDay);
    scheduler.SelectWorkDays();
    // 14 May 2024 is a Tuesday, so the five days run from Monday the 13th to Friday the 17th.
    EXPECT_EQ(View()->days(),
              (std::vector<int>{tuesday - 1, tuesday, tuesday + 1, tuesday + 2, tuesday + 3}));

    scheduler.GoToDate(tuesday, gdmWeek);
    EXPECT_EQ(scheduler.ActiveView(), TSchedulerViewKind::Week);
    // The week view starts on Monday the 13th and ends on Sunday the 19th.
    EXPECT_EQ(View()->days().front(), tuesday - 1);
    EXPECT_EQ(View()->days().size(), 7u);

    // May 2024 begins on a Wednesday and ends on a Friday: five weeks from
    // the week of 1 May, whatever day the locale begins its weeks with.
    scheduler.GoToDate(tuesday, gdmMonth);
    EXPECT_EQ(scheduler.ActiveView(), TSchedulerViewKind::Weeks);
    const int firstDay = scheduler.ViewOptions().firstDayOfWeek;
    // With weeks from Monday, 1 May falls in the week of 29 April and 31 May in that of 27 May, so
    // the last day is 2 June. With weeks from Sunday the span is 28 April to 1 June.
    EXPECT_EQ(View()->days().front(),
              weekStart(static_cast<int>(sample::Day(2024, 5, 1)), firstDay));
    EXPECT_EQ(View()->days().back(),
              weekStart(static_cast<int>(sample::Day(2024, 5, 31)), firstDay) + 6);

    scheduler.SetYearViewActive();
    // 2024 is a leap year, hence 366 and not 365.
    EXPECT_EQ(View()->days().size(), 366u);

    scheduler.SetTimeGridActive(true);
    scheduler.SetTimeGridMajorUnit(tuWeek);
    scheduler.SetTimeGridMinorUnit(tuDay);
    EXPECT_EQ(scheduler.ActiveView(), TSchedulerViewKind::TimeGrid);
    double start = 0, finish = 0;
    // Writes both ends of the span. Only the start is compared, since the length shown depends on
    // the width of the grid.
    View()->visibleSpan(start, finish);
    EXPECT_EQ(
        start,
        weekStart(tuesday, scheduler.ViewOptions().firstDayOfWeek)); // the week that holds the day
    scheduler.SetTimeGridActive(false);
    // Leaving the time grid brings back the view that was active before it, here the year.
    EXPECT_EQ(scheduler.ActiveView(), TSchedulerViewKind::Year);
}

TEST_F(SchedulerTest, TheTimeScaleSetsTheRowsOfTheDayView) {
    // Each of these values divides 60, so a row starts at exactly 10:00 in every scale and PointAt
    // can find it.
    for (int minutes : {5, 6, 10, 15, 20, 30, 60}) {
        scheduler.SetDayTimeScale(minutes);
        const SchedulerCell cell = View()->cellAt(PointAt(View(), day + Time(10)));
        // Times are fractions of a day, and a day has 1440 minutes: a row of 15 minutes is about
        // 0.0104 days long.
        EXPECT_NEAR((cell.finish - cell.start) * 1440, minutes, 1e-6) << minutes;
    }
}

TEST_F(SchedulerTest, ViewOptionsComeBackFromTheirText) {
    scheduler.SetWeekViewActive(wdlOneColumn);
    scheduler.SetDayTimeScale(15);
    scheduler.SetGroupingKind(gkByDate);
    scheduler.SetAlwaysShowEventTime(false);
    scheduler.SetViewPosition(vpRight);
    scheduler.SetTimeGridMajorUnit(tuQuarter);
    scheduler.SetTimeGridMinorUnit(tuMonth);
    scheduler.SetWorkDays(0b1110110);
    scheduler.SetWorkTime(7.5 / 24, 16.0 / 24);
    // Read through the Qt property, the way in and out for code that knows the control only as a
    // QObject.
    const QString saved = scheduler.property("viewOptions").toString();

    // A second control without a store: what it shows afterwards can come only from the text.
    TScheduler other;
    other.setProperty("viewOptions", saved);
    EXPECT_EQ(other.ActiveView(), TSchedulerViewKind::Week);
    EXPECT_EQ(other.DayTimeScale(), 15);
    EXPECT_EQ(other.ViewOptions().weekLayout, wdlOneColumn);
    EXPECT_EQ(other.ViewOptions().grouping, gkByDate);
    EXPECT_FALSE(other.ViewOptions().alwaysShowEventTime);
    EXPECT_EQ(other.ViewPosition(), vpRight);
    EXPECT_EQ(other.TimeGridMajorUnit(), tuQuarter);
    EXPECT_EQ(other.TimeGridMinorUnit(), tuMonth);
    EXPECT_EQ(other.ViewOptions().workDays, 0b1110110);
    EXPECT_DOUBLE_EQ(other.ViewOptions().workStart, 7.5 / 24);
    EXPECT_DOUBLE_EQ(other.ViewOptions().workFinish, 16.0 / 24);
    // Writing the options out again gives the very same text, which also covers options not
    // compared one by one above.
    EXPECT_EQ(other.ViewOptionsText(), saved);

    // Damaged text changes nothing it cannot read.
    other.SetViewOptionsText(QStringLiteral("timeScale=abc;grouping=9;view=1;junk"));
    EXPECT_EQ(other.DayTimeScale(), 15);
    EXPECT_EQ(other.ViewOptions().grouping, gkByDate);
}

TEST(SchedulerDateNavigator, CustomDrawingReachesEveryPaneDayCaptionAndDayNumber) {
    TSchedulerDateNavigator navigator;
    navigator.setFirstMonth(static_cast<int>(sample::Day(2024, 7, 1)));
    navigator.setSelection({static_cast<int>(sample::Day(2024, 7, 10))});
    // Sized to its own hint, which gives room for two months, July and August.
    navigator.resize(navigator.sizeHint());
    std::vector<int> months;
    int captions = 0;
    int selectedDays = 0;
    // Setting done takes over the background of a month pane. The counts below show that day
    // captions and day numbers still reach their own handlers afterwards.
    navigator.OnCustomDrawContent = [&](TSchedulerDateNavigator*, QPainter& painter,
                                        TDateNavigatorDrawInfo& info, bool& done) {
        months.push_back(info.month);
        painter.fillRect(info.rect, QColor(0xFF, 0xD0, 0xD0));
        done = true;
    };
    navigator.OnCustomDrawDayCaption = [&](TSchedulerDateNavigator*, QPainter&,
                                           TDateNavigatorDrawInfo& info, bool&) {
        // This handler leaves done alone and only changes the colour for the first column, so it
        // counts calls without taking over the drawing.
        ++captions;
        if (info.column == 0)
            info.textColor = Qt::red;
    };
    navigator.OnCustomDrawDayNumber = [&](TSchedulerDateNavigator*, QPainter&,
                                          TDateNavigatorDrawInfo& info, bool&) {
        if (info.selected) {
            ++selectedDays;
            info.brush = QColor(0x00, 0x54, 0xE3);
        }
    };
    QImage image(navigator.size(), QImage::Format_ARGB32);
    // Painting into an image calls the handlers before this line returns, so the navigator need
    // not be shown.
    navigator.render(&image);
    EXPECT_EQ(months, (std::vector<int>{7, 8}));
    // Seven weekday captions in each of two months make 14.
    EXPECT_EQ(captions, 14);
    // The 10th of July is the one selected day, and it must not be reported again in the August
    // pane.
    EXPECT_EQ(selectedDays, 1);
}

TEST_F(SchedulerTest, DraggingToAnotherResourceMovesTheEventThere) {
    sample::AddResource(storage, "Anna");
    sample::AddResource(storage, "Boris");
    // With both resources on one page the columns share the width, Anna on the left and Boris on
    // the right. The coordinates below depend on that.
    scheduler.SetResourcesPerPage(2);
    TSchedulerEvent* event =
        sample::AddSample(storage, {day + Time(9), day + Time(10), "Meeting", "Anna"});
    const QRectF rect = View()->rectOfEvent(IndexOf("Meeting"));
    ASSERT_LT(rect.center().x(), View()->width() / 2);
    // The same time in Boris's column, on the right half.
    QPointF to = rect.center() + QPointF(View()->width() / 2.5, 0);
    // Confirms that the target lies in the second resource before dragging, so a changed layout
    // fails here and not as a wrong move.
    ASSERT_EQ(View()->cellAt(to).resource, 1);
    Drag(View(), rect.center(), to);
    EXPECT_TRUE(VarEquals(event->GetResourceID(), Variant(std::string("Boris"))));
    // The pointer moved only sideways, so the time of day must not change with the resource.
    EXPECT_NEAR(event->Start(), day + Time(9), 1e-9);

    // Now the same drag backwards with moving between resources switched off: the event has to
    // stay with Boris.
    TSchedulerEventOperations operations;
    operations.MovingBetweenResources = false;
    scheduler.SetEventOperations(operations);
    // The rectangle is taken again, because the first drag put the event in another column.
    const QRectF moved = View()->rectOfEvent(IndexOf("Meeting"));
    Drag(View(), moved.center(), moved.center() - QPointF(View()->width() / 2.5, 0));
    EXPECT_TRUE(VarEquals(event->GetResourceID(), Variant(std::string("Boris"))));
}

// Two controls as the program's pages have them, one shown: the other one,
// changed and switched unseen, still answers for its copies and shows them
// all once it is shown.
TEST(SchedulerPages, APageNotShownAnswersForItsCopiesAndShowsThemWhenShown) {
    // Both stores are declared before the pages and so outlive them. The pages own the two
    // controls once these are added, which is why nothing deletes the controls here.
    sample::SampleStorage shownStore;
    sample::SampleStorage hiddenStore;
    QStackedWidget pages;
    pages.resize(1000, 800);
    auto* shown = new TScheduler;
    auto* hidden = new TScheduler;
    pages.addWidget(shown);
    pages.addWidget(hidden);
    shown->SetStorage(&shownStore);
    hidden->SetStorage(&hiddenStore);
    pages.setCurrentWidget(shown);
    pages.show();
    QApplication::processEvents();

    // Collects the positions of all copies with this caption from the control that is not shown.
    // It reads the list anew at each call, so it reflects edits made in between.
    const auto copiesOf = [&](const char* caption) {
        std::vector<int> found;
        for (int i = 0; i < hidden->Events().count(); ++i) {
            if (hidden->Events().at(i).caption == QLatin1String(caption))
                found.push_back(i);
        }
        return found;
    };
    const int may14 = static_cast<int>(sample::Day(2024, 5, 14));
    sample::AddStandUpWithDeletedOccurrence(hiddenStore, "Anna");
    hidden->GoToDate(may14, gdmMonth);
    // Mondays 6, 20 and 27 May; the 13th was deleted.
    EXPECT_EQ(copiesOf("Stand-up").size(), 3u);

    // Kept to check later that showing the page uses this same view and does not build another.
    SchedulerView* month = hidden->CurrentView();
    TSchedulerEvent* visit =
        sample::AddSample(hiddenStore, {may14 + Time(15), may14 + Time(16), "Customer visit"});
    // The caption changes while the page is still unseen, so the control has to take over the edit
    // without being painted.
    visit->BeginEditing();
    visit->SetCaption("Customer visit moved");
    visit->EndEditing();
    pages.setCurrentWidget(hidden);
    QApplication::processEvents();
    EXPECT_EQ(hidden->CurrentView(), month);
    const std::vector<int> moved = copiesOf("Customer visit moved");
    // Exactly one copy: the edit replaced the old one and did not add a second. It also guards
    // front(), which needs a filled vector.
    ASSERT_EQ(moved.size(), 1u);
    // An empty rectangle would mean that the copy is in the list but has no place in the view.
    EXPECT_FALSE(month->rectOfEvent(moved.front()).isEmpty());
    EXPECT_TRUE(copiesOf("Customer visit").empty());
    for (int standUp : copiesOf("Stand-up"))
        EXPECT_FALSE(month->rectOfEvent(standUp).isEmpty());
}

} // namespace
} // namespace kelmo::test
