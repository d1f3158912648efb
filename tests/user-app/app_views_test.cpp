// The view, time-scale and display commands of the user program on both
// pages, the date navigators' drawing, and the choices across a restart.
#include "shared-app/views/season_navigator.h"
#include "shared-app/views/view_commands.h"
#include "tests/calendar-store/series_test_support.h"
#include "tests/shared-app/calendar_test_support.h"
#include "tests/shared-app/view_command_cases.h"
#include "tests/user-app/isolated_form.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <gtest/gtest.h>
#include <map>

using namespace kelmo;
using namespace kelmo::test;

namespace {

// Presses ribbon buttons and moves track bars on a whole form, then checks that the personal page
// and the group page ended up alike. The fixture gives each of its tests a loaded form on its own
// program folder, while the restart test builds two forms one after the other on one folder to see
// what was kept. The season drawing tests need no form: they hand draw records to the drawing
// functions and read back colours and pixels. The 24-hour time format is shared by the whole
// process, so whatever turns it on has to turn it off again.
class ViewsTest : public testing::Test {
protected:
    // A form does not load itself when it is built, so the fixture does it here and every test
    // starts from a form that has finished starting.
    ViewsTest() { form_.loaded(); }
    // The time format outlives the form; left on 24 hours, it would change what the next test
    // sees.
    ~ViewsTest() override { SetIs24HourTimeFormat(false); }

    // The personal page comes first and the group page second on every call. Tests that pair
    // results by index rely on that order.
    std::vector<TScheduler*> both() { return {form_.Scheduler, form_.groupScheduler()}; }
    RibbonEditItem* bar(const char* name) { return form_.ribbon().editItem(name); }
    RibbonButton* button(const char* name) { return form_.ribbon().button(name); }
    // A choice in a day view's time-ruler menu, as the menu makes it.
    void chooseFromRuler(TScheduler* scheduler, int minutes) {
        // The scale is set before the signal goes out, so a handler finds the scheduler already on
        // the new minutes. The track bar and the other page follow only when TimerTrackBaraTimer()
        // runs.
        scheduler->SetDayTimeScale(minutes);
        emit scheduler->timeRulerPopupMenuClick(minutes);
    }

    // Declared ahead of the form, so the folder exists before the form is built and is destroyed
    // after it.
    ProgramFolder folder_;
    IsolatedForm form_;
};

TEST_F(ViewsTest, EachViewCommandLeavesOneButtonDownAndBothPagesAlikeOnToday) {
    expectEveryViewCase(form_.ribbon(), both());
}

TEST_F(ViewsTest, TrackBarPositionsSetTheScaleOfTheirTimelineAndTheHint) {
    // The positions are indexes into kTimeIntervals, 0 to 5. Position 3, for example, stands for
    // 15 minutes with the hint "15 Minutes".
    for (int position = 0; position < 6; ++position) {
        const auto& interval = ViewCommands::kTimeIntervals[position];
        SCOPED_TRACE(interval.hint);
        // Each track bar is moved while its own view shows, the first under the day view and the
        // second under the time grid, because a value set by code under the other view does not
        // reach the scale.
        button("BarLargeButton18")->click();
        bar("BarEditItem1")->setValue(position);
        button("BarLargeButton22")->click();
        bar("BarEditItem2")->setValue(position);
        for (TScheduler* scheduler : both()) {
            // The time grid is on view by now, so this also shows that the day scale outlasts the
            // change of view.
            EXPECT_EQ(scheduler->DayTimeScale(), interval.minutes);
            EXPECT_EQ(scheduler->TimeGridTimeStep(), interval.minutes);
        }
        EXPECT_EQ(bar("BarEditItem1")->toolTip(), interval.hint);
        EXPECT_EQ(bar("BarEditItem2")->toolTip(), interval.hint);
    }
}

TEST_F(ViewsTest, ATrackBarSetByCodeLeavesTheOtherTimelineAlone) {
    button("BarLargeButton18")->click();
    // Position 3 gives the day view 15 minutes, and position 2 below gives the time grid 10. The
    // later moves to 0 and 5 each happen while the other view shows, so 15 and 10 must still stand
    // at the end.
    bar("BarEditItem1")->setValue(3);
    button("BarLargeButton22")->click(); // both pages on the time grid
    bar("BarEditItem2")->setValue(2);
    bar("BarEditItem1")->setValue(0);
    button("BarLargeButton18")->click(); // neither
    bar("BarEditItem2")->setValue(5);
    for (TScheduler* scheduler : both()) {
        EXPECT_EQ(scheduler->DayTimeScale(), 15);
        EXPECT_EQ(scheduler->TimeGridTimeStep(), 10);
        EXPECT_EQ(scheduler->ActiveView(), TSchedulerViewKind::Day);
    }
    EXPECT_EQ(downViewButtons(form_.ribbon()), std::vector<QString>{"BarLargeButton18"});
}

// A track bar sets the scale of its tab's day view: touching it shows that
// view where another shows, on the first day shown, never back on today.
TEST_F(ViewsTest, MovingATrackBarShowsItsScaleOnTheDaysShown) {
    // Forty days is longer than any month, so neither the week nor the month that holds today can
    // also hold this day. A view that jumped back to today would be noticed in every case.
    const int shown = today() + 40;
    struct Case {
        const char* name;
        const char* trackBar;
        const char* view;          // the view command first run
        TSchedulerGotoDateMode go; // how it is brought to the day shown
        const char* down;          // the view button down after the move
        bool timeGrid;
    };
    // Where view and down name the same button, the view already fits its track bar and must stay.
    // In the other cases the move has to change the view.
    const Case cases[] = {
        {"the time grid gives way to the day view", "BarEditItem1", "BarButton43", gdmDay,
         "BarLargeButton18", false},
        {"the work week keeps its days", "BarEditItem1", "BarLargeButton19", gdmWorkWeek,
         "BarLargeButton19", false},
        {"the month gives way to the time grid by hours", "BarEditItem2", "BarLargeButton20",
         gdmMonth, "BarLargeButton22", true},
        {"a time grid by days gives way to one by hours", "BarEditItem2", "BarButton70", gdmDay,
         "BarLargeButton22", true},
        {"the time grid by hours stays", "BarEditItem2", "BarLargeButton24", gdmDay,
         "BarLargeButton24", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button(c.view)->click();
        for (TScheduler* scheduler : both())
            scheduler->GoToDate(shown, c.go);
        // Taken after GoToDate and before the slider moves, one entry for each page in the order
        // of both().
        std::vector<std::vector<int>> before;
        for (TScheduler* scheduler : both())
            before.push_back(scheduler->SelectedDays());
        // What a key or a click on the groove does.
        auto* slider = qobject_cast<QSlider*>(bar(c.trackBar)->editor());
        // triggerAction() acts as the user does, whereas setValue() would count as a change by
        // code and leave the view alone. At position 0 a step down would change nothing, so the
        // step goes up there. The slider keeps its position from one case to the next, as the form
        // is the same.
        slider->triggerAction(slider->value() > 0 ? QAbstractSlider::SliderSingleStepSub
                                                  : QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(downViewButtons(form_.ribbon()), std::vector<QString>{c.down});
        // Read after the step, so it is the interval the slider has just arrived at.
        const int minutes = ViewCommands::kTimeIntervals[slider->value()].minutes;
        for (std::size_t k = 0; k < both().size(); ++k) {
            TScheduler* scheduler = both()[k];
            EXPECT_EQ(scheduler->TimeGridActive(), c.timeGrid);
            if (c.timeGrid) {
                // A time grid by days is also an active time grid; the minor unit tells whether it
                // really gave way to the one by hours.
                EXPECT_EQ(scheduler->ViewOptions().minorUnit, tuHour);
                EXPECT_EQ(scheduler->TimeGridTimeStep(), minutes);
            } else {
                EXPECT_EQ(scheduler->ActiveView(), TSchedulerViewKind::Day);
                EXPECT_EQ(scheduler->DayTimeScale(), minutes);
            }
            // The conversion to std::string makes this compare the names and not the two pointers.
            // The same button means the same days as before; another button means a single day,
            // the one that was shown.
            if (std::string(c.down) == c.view)
                EXPECT_EQ(scheduler->SelectedDays(), before[k]) << "the view stays as it was";
            else
                EXPECT_EQ(scheduler->SelectedDays(), std::vector<int>{shown});
        }
    }
}

// The time grids' step has no control but its track bar; a first start
// found the grids on hours under a track bar at its designed 6 minutes.
TEST_F(ViewsTest, AtStartTheTimeGridsStepIsWhereItsTrackBarStands) {
    EXPECT_EQ(bar("BarEditItem2")->value(), 1);
    EXPECT_EQ(bar("BarEditItem2")->toolTip(), "6 Minutes");
    for (TScheduler* scheduler : both())
        EXPECT_EQ(scheduler->TimeGridTimeStep(), 6);
}

// The month timeline: the month by its days, all in sight, with the events
// of its days, a weekly series with a deleted and a moved occurrence among
// them.
TEST_F(ViewsTest, TheMonthTimelineShowsTheMonthByItsDaysWithTheirEvents) {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const int firstDay = fromQDate(first);
    const int lastDay = firstDay + first.daysInMonth() - 1;
    TSchedulerStorage& store = form_.Storage;
    // One event on the first day at 10:00 and one on the last at 15:00, so a timeline cut short at
    // either end loses one of them. The fraction of the number is the time of day.
    for (const auto& [caption, start] :
         {std::pair{"Planning", firstDay + 10.0 / 24}, std::pair{"Closing", lastDay + 15.0 / 24}})
        AddEvent(store, caption, Variant::Null(), start);
    // QDate counts Monday as 1 and Sunday as 7. A month that starts on a Wednesday gives (8 - 3) %
    // 7 = 5, so its first Monday is the 6th; one that starts on a Monday gives 7 % 7 = 0, the 1st
    // itself.
    const int firstMonday = firstDay + (8 - first.dayOfWeek()) % 7;
    AddWeeklySeries(store, Variant::Null(), "Weekly", firstMonday);
    // With the first Monday on the 6th of a month of 31 days this is 25 / 7 + 1 = 4: the 6th,
    // 13th, 20th and 27th. One occurrence is deleted, so 3 must show.
    const int mondays = (lastDay - firstMonday) / 7 + 1;

    // The cells and event rectangles below depend on the laid-out size of the view, so the window
    // is sized, shown and its pending events handled before anything is measured.
    form_.resize(1600, 900);
    form_.show();
    QApplication::processEvents();
    button("BarLargeButton25")->click();
    TScheduler& scheduler = *form_.Scheduler;
    SchedulerView* view = scheduler.CurrentView();
    double start = 0, finish = 0;
    view->visibleSpan(start, finish);
    EXPECT_EQ(start, firstDay);
    // The tolerance is a ten-thousandth of a day, under nine seconds, which allows for an end just
    // short of midnight but not for a further column.
    EXPECT_NEAR(finish, lastDay + 1, 1e-4) << "the whole month, and no more";
    EXPECT_EQ(view->cellAt(QPointF(view->width() / 2, view->height() / 2)).finish -
                  view->cellAt(QPointF(view->width() / 2, view->height() / 2)).start,
              1.0)
        << "a column is a day";

    std::map<QString, int> shown;
    for (int index = 0; index < scheduler.Events().count(); ++index) {
        const QRectF rect = view->rectOfEvent(index);
        // An event counts only if it has a rectangle and some of it lies within the view; one that
        // could be reached only by scrolling is left out. A caption that was not seen reads as 0
        // from the map.
        if (!rect.isEmpty() && rect.intersects(QRectF(view->rect())))
            ++shown[scheduler.Events().at(index).caption];
    }
    EXPECT_EQ(shown["Planning"], 1);
    EXPECT_EQ(shown["Closing"], 1);
    EXPECT_EQ(shown["Weekly"], mondays - 1) << "all but the deleted occurrence";
}

TEST_F(ViewsTest, ARulerChoiceReachesTheTrackBarAndTheOtherPageWhenTheTimerFires) {
    button("BarLargeButton18")->click();
    // 20 lies between 15 at position 3 and 30 at position 4. The track bar goes to 4, and the
    // group page takes the bar's 30, not the 20 chosen on the personal page.
    chooseFromRuler(form_.Scheduler, 20); // not one of the six
    EXPECT_TRUE(form_.views().TimerTrackBara->enabled());
    // The handler is called directly instead of waiting for the timer, and it must switch the
    // timer off itself.
    form_.TimerTrackBaraTimer();
    EXPECT_FALSE(form_.views().TimerTrackBara->enabled());
    EXPECT_EQ(bar("BarEditItem1")->value(), 4);
    EXPECT_EQ(form_.groupScheduler()->DayTimeScale(), 30);

    chooseFromRuler(form_.groupScheduler(), 15);
    form_.TimerTrackBaraTimer();
    EXPECT_EQ(bar("BarEditItem1")->value(), 3);
    EXPECT_EQ(bar("BarEditItem1")->toolTip(), "15 Minutes");
    EXPECT_EQ(form_.Scheduler->DayTimeScale(), 15);

    // The personal page still shows 20: the group page's choice is the one
    // that counts, also where the track bar already stands.
    chooseFromRuler(form_.Scheduler, 20);
    chooseFromRuler(form_.groupScheduler(), 15);
    // Both choices were made before this single firing, so the later one has to win. The bar
    // already stands at 3 for 15 minutes and does not move, so a change of its value cannot be
    // what brings the personal page to 15.
    form_.TimerTrackBaraTimer();
    EXPECT_EQ(form_.Scheduler->DayTimeScale(), 15);
    EXPECT_EQ(form_.groupScheduler()->DayTimeScale(), 15);
}

TEST_F(ViewsTest, GroupingAndTimeFormatKeepOneChoiceDown) {
    const std::pair<const char*, TSchedulerGroupingKind> groupings[] = {
        {"BarButton76", gkNone}, {"BarButton78", gkByDate}, {"BarButton77", gkByResource}};
    for (const auto& [name, kind] : groupings) {
        button(name)->click();
        button(name)->click(); // the down one stays down
        // Comparing with a std::string compares the text of the names, so exactly the clicked
        // button is expected to be down.
        for (const char* other : {"BarButton76", "BarButton77", "BarButton78"})
            EXPECT_EQ(button(other)->isChecked(), other == std::string(name)) << name << other;
        for (TScheduler* scheduler : both())
            EXPECT_EQ(scheduler->ViewOptions().grouping, kind);
    }
    button("BarButton74")->click();
    EXPECT_TRUE(Is24HourTimeFormat());
    EXPECT_FALSE(button("BarButton73")->isChecked());
    button("BarButton73")->click();
    EXPECT_FALSE(Is24HourTimeFormat());
    EXPECT_FALSE(button("BarButton74")->isChecked());
}

TEST_F(ViewsTest, DateNavigatorOffHidesNavigatorsAndDisablesThePlacement) {
    button("BarButton36")->click();
    for (TScheduler* scheduler : both()) {
        // The form is not shown in this test, so isVisible() would be false in any case.
        // isVisibleTo() asks whether the navigator would show along with its scheduler.
        EXPECT_FALSE(scheduler->DateNavigator()->isVisibleTo(scheduler));
        EXPECT_FALSE(scheduler->ControlBox()->isVisibleTo(scheduler));
    }
    EXPECT_FALSE(button("BarButton12")->isEnabled());
    EXPECT_FALSE(button("BarButton28")->isEnabled());
    // The same button switches the navigator on again, which must also release the placement
    // buttons before one of them is clicked.
    button("BarButton36")->click();
    EXPECT_TRUE(form_.Scheduler->DateNavigator()->isVisibleTo(form_.Scheduler));
    EXPECT_TRUE(button("BarButton28")->isEnabled());
    button("BarButton28")->click();
    for (TScheduler* scheduler : both())
        EXPECT_EQ(scheduler->ViewPosition(), vpRight);
}

TEST(ViewsRestart, ViewsTrackBarsGroupingTimesAndNavigatorComeBack) {
    // Both forms use this one folder, and it outlives them. The inner block ends the first form
    // before the second is built.
    ProgramFolder folder;
    {
        IsolatedForm form;
        form.loaded();
        form.ribbon().button("BarButton70")->click();
        // Set while the time grid shows, so the bar keeps position 2 but the day scale does not
        // take its 10 minutes. After the restart the bar is back at 2 and the day scale still
        // reads 30.
        form.ribbon().editItem("BarEditItem1")->setValue(2);
        form.ribbon().editItem("BarEditItem2")->setValue(5);
        form.ribbon().button("BarButton78")->click();
        form.ribbon().button("BarButton74")->click();
        form.ribbon().button("BarButton36")->click();
    }
    // Cleared between the two forms, so a 24-hour format found later can only come from the second
    // form's start and not be left over from the first.
    SetIs24HourTimeFormat(false);
    IsolatedForm form;
    form.loaded();
    EXPECT_EQ(downViewButtons(form.ribbon()), std::vector<QString>{"BarButton70"});
    EXPECT_EQ(form.ribbon().editItem("BarEditItem1")->value(), 2);
    EXPECT_EQ(form.ribbon().editItem("BarEditItem2")->value(), 5);
    EXPECT_EQ(form.ribbon().editItem("BarEditItem2")->toolTip(), "60 Minutes");
    EXPECT_TRUE(form.ribbon().button("BarButton78")->isChecked());
    EXPECT_TRUE(Is24HourTimeFormat()) << "the times follow the restored button";
    EXPECT_FALSE(form.ribbon().button("BarButton12")->isEnabled());
    for (TScheduler* scheduler : {form.Scheduler, form.groupScheduler()}) {
        EXPECT_EQ(scheduler->ActiveView(), TSchedulerViewKind::TimeGrid);
        EXPECT_EQ(scheduler->ViewOptions().majorUnit, tuYear);
        EXPECT_EQ(scheduler->ViewOptions().minorUnit, tuDay);
        EXPECT_EQ(scheduler->TimeGridTimeStep(), 60);
        EXPECT_EQ(scheduler->DayTimeScale(), 30) << "set while the time grid showed";
        EXPECT_EQ(scheduler->ViewOptions().grouping, gkByDate);
        EXPECT_FALSE(scheduler->DateNavigatorVisible());
    }
    // There is no fixture here to put the format back, so the test does it at its end.
    SetIs24HourTimeFormat(false);
}

// --- the date navigators' drawing ----------------------------------------

int pixelsNear(const QImage& image, QColor color, int tolerance) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each of the three channels may be off by the tolerance on its own; with a tolerance
            // of 0 only the exact colour counts.
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - color.red()) <= tolerance &&
                std::abs(p.green() - color.green()) <= tolerance &&
                std::abs(p.blue() - color.blue()) <= tolerance)
                ++found;
        }
    }
    return found;
}

TEST(SeasonNavigator, EachSeasonFillsItsMonthsWithTheNumberInADarkerTone) {
    struct Case {
        int month;
        QColor fill;
    };
    const Case cases[] = {{4, QColor(208, 255, 208)},
                          {7, QColor(255, 208, 208)},
                          {10, QColor(255, 255, 208)},
                          {1, QColor(231, 231, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        QImage image(120, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TDateNavigatorDrawInfo info;
        info.rect = QRectF(0, 0, 120, 100);
        info.month = c.month;
        bool done = false;
        drawSeasonContent(painter, info, done);
        // The painter has to be finished before the pixels of its image are read.
        painter.end();
        EXPECT_TRUE(done);
        EXPECT_TRUE(info.transparent);
        // A pixel near the corner shows the plain fill, away from the number.
        EXPECT_EQ(image.pixelColor(1, 1), c.fill);
        EXPECT_GT(pixelsNear(image, seasonNumberColor(c.month), 2), 100) << "the number is drawn";
    }
    // For July, 217 and 177 are 85 percent of the fill's 255 and 208, rounded.
    EXPECT_EQ(seasonNumberColor(7), QColor(217, 177, 177));
}

TEST(SeasonNavigator, SelectedDaysAreBlueWithWhiteDigitsAndWeekendsRed) {
    TDateNavigatorDrawInfo selected;
    // A day that is both selected and on a weekend settles which rule wins: white for the
    // selection, not red.
    selected.date = fromQDate(QDate(2026, 7, 11)); // a Saturday, selected
    selected.selected = true;
    drawDayNumber(selected);
    EXPECT_EQ(selected.brush, QColor(0, 84, 227));
    EXPECT_EQ(selected.textColor, QColor(Qt::white));

    for (int day = 6; day <= 12; ++day) { // Monday 6 to Sunday 12 July 2026
        TDateNavigatorDrawInfo info;
        info.date = fromQDate(QDate(2026, 7, day));
        // Starting from black shows that working days are left as they came and that only Saturday
        // and Sunday turn red.
        info.textColor = Qt::black;
        drawDayNumber(info);
        EXPECT_EQ(info.textColor == QColor(Qt::red), day >= 11) << day;
    }

    TSchedulerDateNavigator navigator;
    for (int first : {0, 1}) {
        navigator.setFirstDayOfWeek(first);
        for (int column = 0; column < 7; ++column) {
            TDateNavigatorDrawInfo info;
            info.column = column;
            info.textColor = Qt::black;
            drawDayCaption(navigator, info);
            // Counts from Sunday as 0. With the week starting on Monday, column 5 gives 6 and
            // column 6 gives 7 % 7 = 0, so the last two captions are red; starting on Sunday, it
            // is the first and the last.
            const int weekday = (first + column) % 7;
            EXPECT_EQ(info.textColor == QColor(Qt::red), weekday == 0 || weekday == 6)
                << first << column;
        }
    }
}

TEST_F(ViewsTest, BothNavigatorsDrawTheSeasons) {
    form_.resize(1024, 700);
    for (TScheduler* scheduler : both()) {
        TSchedulerDateNavigator* navigator = scheduler->DateNavigator();
        // The navigator is given its preferred size first, so that there is a month to draw
        // whatever room the layout gave it.
        navigator->resize(navigator->sizeHint());
        const QImage image = navigator->grab().toImage();
        EXPECT_GT(pixelsNear(image, seasonColor(QDate::currentDate().month()), 0), 100);
    }
}

} // namespace
