// Every scheduler the view commands act on follows its day view's ruler menu
// and draws the seasons, the selected days and the weekends in its navigator.
#include "shared-app/shell/main_window_shell.h"
#include "shared-app/views/season_navigator.h"

namespace kelmo {

// Meant to run once for each scheduler. A second call would replace the navigator's three hooks
// but add another connection, and the ruler menu's handler would then run twice for each click.
void MainWindowShell::connectSchedulerViews(TScheduler* scheduler) {
    // The scheduler is captured because one handler serves them all and has to know whose ruler
    // menu was clicked.
    connect(scheduler, &TScheduler::timeRulerPopupMenuClick, this,
            [this, scheduler] { SchedulerViewDayTimeRulerPopupMenuClick(scheduler); });
    TSchedulerDateNavigator* navigator = scheduler->DateNavigator();
    // The hooks are plain functions holding this window, not connections that end with it, so the
    // navigator must not draw after the window is gone.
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

void MainWindowShell::SchedulerDateNavigatorCustomDrawContent(TSchedulerDateNavigator*,
                                                              QPainter& canvas,
                                                              TDateNavigatorDrawInfo& info,
                                                              bool& done) {
    // The only one of the three that passes on the canvas and the done flag, so it can paint for
    // itself and tell the navigator so.
    drawSeasonContent(canvas, info, done);
}

void MainWindowShell::SchedulerDateNavigatorCustomDrawDayCaption(
    TSchedulerDateNavigator* navigator, QPainter&, TDateNavigatorDrawInfo& info, bool&) {
    // Without the canvas it can only change what info says about the caption, and done stays as
    // the navigator passed it. The day numbers below work the same way.
    drawDayCaption(*navigator, info);
}

void MainWindowShell::SchedulerDateNavigatorCustomDrawDayNumber(TSchedulerDateNavigator*,
                                                                QPainter&,
                                                                TDateNavigatorDrawInfo& info,
                                                                bool&) {
    drawDayNumber(info);
}

} // namespace kelmo
