// The view commands of the ribbon, on every scheduler the window shows alike.
#include "platform/app/guarded_slot.h"
#include "platform/widgets/ribbon.h"
#include "shared-app/shell/main_window_shell.h"
#include "shared-app/views/view_commands.h"

namespace kelmo {

void MainWindowShell::connectViewCommands() {
    views_ = new ViewCommands(ribbon(), this);
    views_->setSchedulers([this] { return ViewedSchedulers(); });
    for (const ViewCommand& command : kViewCommands) {
        const QString name = QString::fromLatin1(command.button);
        connect(ribbon().button(name), &QAbstractButton::clicked, this,
                guardedSlot([this, name] { ViewButtonClick(name); }));
    }
    const std::pair<const char*, void (MainWindowShell::*)()> commands[] = {
        {"BarButton73", &MainWindowShell::BarButton73Click},
        {"BarButton74", &MainWindowShell::BarButton74Click},
        {"BarButton12", &MainWindowShell::BarButton12Click},
        {"BarButton28", &MainWindowShell::BarButton28Click},
        {"BarButton36", &MainWindowShell::BarButton36Click},
        {"BarButton76", &MainWindowShell::BarButton76Click},
        {"BarButton77", &MainWindowShell::BarButton77Click},
        {"BarButton78", &MainWindowShell::BarButton78Click},
        {"BarButton102", &MainWindowShell::BarButton102Click}};
    for (const auto& [name, handler] : commands)
        connect(ribbon().button(name), &QAbstractButton::clicked, this, guardedSlot(this, handler));
    RibbonEditItem* vertical = ribbon().editItem("BarEditItem1");
    RibbonEditItem* horizontal = ribbon().editItem("BarEditItem2");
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

void MainWindowShell::SchedulerViewDayTimeRulerPopupMenuClick(TScheduler* scheduler) {
    views_->rulerChosen(scheduler);
}

void MainWindowShell::TimerTrackBaraTimer() {
    views_->followRuler();
}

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
