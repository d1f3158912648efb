// Every scheduler the view commands act on follows its day view's ruler menu
// and draws the seasons, the selected days and the weekends in its navigator.
#include "user-app/shell/main_window_shell.h"
#include "user-app/views/season_navigator.h"

namespace kelmo {

// Call it once per scheduler: a second call would run the menu handler twice per click, while the
// draw callbacks would just be replaced. Those callbacks are plain members holding this, not
// connections, so the window must outlive the navigator's last painting.
void MainWindowShell::connectSchedulerViews(TcxScheduler* scheduler) {
    connect(scheduler, &TcxScheduler::timeRulerPopupMenuClick, this,
            [this, scheduler] { SchedulerViewDayTimeRulerPopupMenuClick(scheduler); });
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

// done is handed on, so drawSeasonContent has a say in it, unlike the two handlers below.
void MainWindowShell::SchedulerDateNavigatorCustomDrawContent(TcxSchedulerDateNavigator*,
                                                              QPainter& canvas,
                                                              TcxDateNavigatorDrawInfo& info,
                                                              bool& done) {
    drawSeasonContent(canvas, info, done);
}

void MainWindowShell::SchedulerDateNavigatorCustomDrawDayCaption(
    TcxSchedulerDateNavigator* navigator, QPainter&, TcxDateNavigatorDrawInfo& info, bool&) {
    // Neither the canvas nor done is touched: drawDayCaption works from the navigator and info
    // alone, and done keeps the value it came in with.
    drawDayCaption(*navigator, info);
}

void MainWindowShell::SchedulerDateNavigatorCustomDrawDayNumber(TcxSchedulerDateNavigator*,
                                                                QPainter&,
                                                                TcxDateNavigatorDrawInfo& info,
                                                                bool&) {
    // The number needs info alone, and done stays as it was here too.
    drawDayNumber(info);
}

} // namespace kelmo
