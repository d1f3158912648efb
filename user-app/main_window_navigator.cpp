// The date navigators of both pages draw the seasons, the selected days and
// the weekends.
#include "user-app/main_window.h"
#include "user-app/views/season_navigator.h"

namespace kelmo {

// Both navigators get the same three handlers, so the pages draw alike; the navigator being drawn
// arrives as an argument. Scheduler and GroupScheduler must exist by now, as each is asked for its
// navigator here.
void TForm1::connectNavigatorDrawing() {
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler}) {
        TcxSchedulerDateNavigator* navigator = scheduler->DateNavigator();
        navigator->OnCustomDrawContent = [this](auto* n, QPainter& c, auto& info, bool& done) {
            SchedulerDateNavigatorCustomDrawContent(n, c, info, done);
        };
        navigator->OnCustomDrawDayCaption = [this](auto* n, QPainter& c, auto& info, bool& done) {
            SchedulerDateNavigatorCustomDrawDayCaption(n, c, info, done);
        };
        navigator->OnCustomDrawDayNumber = [this](auto* n, QPainter& c, auto& info, bool& done) {
            SchedulerDateNavigatorCustomDrawDayNumber(n, c, info, done);
        };
    }
}

// The flag goes on by reference, so drawSeasonContent decides what the navigator gets back in it;
// the two day handlers leave theirs as it came.
void TForm1::SchedulerDateNavigatorCustomDrawContent(TcxSchedulerDateNavigator*, QPainter& canvas,
                                                     TcxDateNavigatorDrawInfo& info, bool& done) {
    drawSeasonContent(canvas, info, done);
}

// The canvas is left unused: the caption's look can change only through info, which drawDayCaption
// receives together with the navigator it belongs to.
void TForm1::SchedulerDateNavigatorCustomDrawDayCaption(TcxSchedulerDateNavigator* navigator,
                                                        QPainter&, TcxDateNavigatorDrawInfo& info,
                                                        bool&) {
    drawDayCaption(*navigator, info);
}

// Like the caption, but drawDayNumber works from info alone.
void TForm1::SchedulerDateNavigatorCustomDrawDayNumber(TcxSchedulerDateNavigator*, QPainter&,
                                                       TcxDateNavigatorDrawInfo& info, bool&) {
    drawDayNumber(info);
}

} // namespace kelmo
