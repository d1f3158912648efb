// The view commands of the ribbon, on every scheduler the window shows alike.
#include "platform/app/guarded_slot.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/shell/main_window_shell.h"
#include "shared-app/views/view_commands.h"

namespace kelmo {

// Ties the ribbon's buttons, the two track bars and the timer to the slots below, each of which
// hands a single call on to views_. Qt keeps duplicate connections, so a second run would make one
// click carry out its command twice.
void MainWindowShell::connectViewCommands() {
    // Passed as a function, so views_ can ask for the schedulers when it needs them instead of
    // holding a list made here.
    views_->setSchedulers([this] { return ViewedSchedulers(); });
    const ViewButtons& buttons = views_->buttons();
    // Buttons and names are paired by position alone: buttons.views[2] runs kViewCommands[2]. The
    // two must keep the same order, and views needs an entry for each command.
    for (std::size_t index = 0; index < kViewCommands.size(); ++index) {
        const QString name = QString::fromLatin1(kViewCommands[index].button);
        // The name is captured by value, because the click comes after the loop's variable is
        // gone.
        connect(buttons.views[index], &QAbstractButton::clicked, this,
                guardedSlot([this, name] { ViewButtonClick(name); }));
    }
    // For these buttons the slot itself fixes the value passed on, so another such button takes a
    // row here and a slot of its own.
    const std::pair<RibbonButton*, void (MainWindowShell::*)()> commands[] = {
        {buttons.twelveHours, &MainWindowShell::BarButton73Click},
        {buttons.twentyFourHours, &MainWindowShell::BarButton74Click},
        {buttons.navigatorAtRight, &MainWindowShell::BarButton12Click},
        {buttons.navigatorAtLeft, &MainWindowShell::BarButton28Click},
        {buttons.dateNavigator, &MainWindowShell::BarButton36Click},
        {buttons.groupByNone, &MainWindowShell::BarButton76Click},
        {buttons.groupByResource, &MainWindowShell::BarButton77Click},
        {buttons.groupByDate, &MainWindowShell::BarButton78Click},
        {buttons.alwaysShowEventTime, &MainWindowShell::BarButton102Click}};
    for (const auto& [button, handler] : commands)
        connect(button, &QAbstractButton::clicked, this, guardedSlot(this, handler));
    RibbonEditItem* vertical = buttons.verticalInterval;
    RibbonEditItem* horizontal = buttons.horizontalInterval;
    // Item 1 is the vertical interval and item 2 the horizontal one. Their two signals stay apart:
    // changed ends in trackBarChanged, moved in trackBarMoved.
    connect(vertical, &RibbonEditItem::changed, this, &MainWindowShell::BarEditItem1Change);
    connect(horizontal, &RibbonEditItem::changed, this, &MainWindowShell::BarEditItem2Change);
    connect(vertical, &RibbonEditItem::moved, this, &MainWindowShell::BarEditItem1CurChange);
    connect(horizontal, &RibbonEditItem::moved, this, &MainWindowShell::BarEditItem2CurChange);
    connect(views_->TimerTrackBara, &Timer::timeout, this, &MainWindowShell::TimerTrackBaraTimer);
    connect(Scheduler, &TScheduler::resourceNavigatorButtonClick, this,
            &MainWindowShell::SchedulerResourceNavigatorButtonClick);
    connect(Scheduler, &TScheduler::contentPopupMenuPopup, this,
            &MainWindowShell::SchedulerContentPopupMenuPopup);
    connectSchedulerViews(Scheduler);
}

void MainWindowShell::ViewButtonClick(const QString& button) {
    views_->run(button);
}

void MainWindowShell::ResetViewButtons() {
    views_->resetViewButtons();
}

void MainWindowShell::BarEditItem1Change() {
    views_->trackBarChanged(Timeline::Vertical);
}

void MainWindowShell::BarEditItem2Change() {
    views_->trackBarChanged(Timeline::Horizontal);
}

void MainWindowShell::BarEditItem1CurChange() {
    views_->trackBarMoved(Timeline::Vertical);
}

void MainWindowShell::BarEditItem2CurChange() {
    views_->trackBarMoved(Timeline::Horizontal);
}

// The scheduler comes from the caller, so this slot is not bound to the member Scheduler.
void MainWindowShell::SchedulerViewDayTimeRulerPopupMenuClick(TScheduler* scheduler) {
    views_->rulerChosen(scheduler);
}

void MainWindowShell::TimerTrackBaraTimer() {
    views_->followRuler();
}

// False is the twelve-hour format, true the twenty-four-hour one.
void MainWindowShell::BarButton73Click() {
    views_->setTimeFormat(false);
}

void MainWindowShell::BarButton74Click() {
    views_->setTimeFormat(true);
}

// "at Right" puts the date navigator at the right: the view on the left.
void MainWindowShell::BarButton12Click() {
    views_->placeNavigator(vpLeft);
}

// The mirror case: the view goes to the right, which leaves the left to the navigator.
void MainWindowShell::BarButton28Click() {
    views_->placeNavigator(vpRight);
}

void MainWindowShell::BarButton36Click() {
    views_->showNavigator();
}

void MainWindowShell::BarButton76Click() {
    views_->groupBy(gkNone);
}

void MainWindowShell::BarButton77Click() {
    views_->groupBy(gkByResource);
}

void MainWindowShell::BarButton78Click() {
    views_->groupBy(gkByDate);
}

void MainWindowShell::BarButton102Click() {
    views_->showEventTime();
}

} // namespace kelmo
