// The view commands of the ribbon, on every scheduler the window shows alike.
#include "platform/app/guarded_slot.h"
#include "platform/widgets/ribbon.h"
#include "user-app/shell/main_window_shell.h"

namespace kelmo {

void MainWindowShell::connectViewCommands() {
    const std::pair<const char*, void (MainWindowShell::*)()> commands[] = {
        {"BarLargeButton19", &MainWindowShell::BarLargeButton19Click},
        {"BarLargeButton20", &MainWindowShell::BarLargeButton20Click},
        {"BarButton12", &MainWindowShell::BarButton12Click},
        {"BarButton28", &MainWindowShell::BarButton28Click},
        {"BarButton36", &MainWindowShell::BarButton36Click},
        {"BarButton102", &MainWindowShell::BarButton102Click}};
    for (const auto& [name, handler] : commands)
        connect(ribbon().button(name), &QAbstractButton::clicked, this, guardedSlot(this, handler));
}

// The view buttons form one radio set: the clicked one is the only one down.
void MainWindowShell::BarLargeButton19Click() {
    for (TcxScheduler* scheduler : ViewedSchedulers()) {
        scheduler->SetTimeGridActive(false);
        scheduler->SelectToday();
        scheduler->SelectWorkDays();
    }
}

void MainWindowShell::BarLargeButton20Click() {
    for (TcxScheduler* scheduler : ViewedSchedulers()) {
        scheduler->SetTimeGridActive(false);
        scheduler->SelectToday();
        scheduler->GoToDate(scheduler->SelectedDays().front(), gdmMonth);
    }
}

// "at Right" puts the date navigator at the right: the view on the left.
void MainWindowShell::BarButton12Click() {
    for (TcxScheduler* scheduler : ViewedSchedulers())
        scheduler->SetViewPosition(vpLeft);
}

void MainWindowShell::BarButton28Click() {
    for (TcxScheduler* scheduler : ViewedSchedulers())
        scheduler->SetViewPosition(vpRight);
}

void MainWindowShell::BarButton36Click() {
    const bool shown = ribbon().button("BarButton36")->isChecked();
    for (TcxScheduler* scheduler : ViewedSchedulers())
        scheduler->SetDateNavigatorVisible(shown);
    enableNavigatorPlacement();
}

// "at Right" and "at Left" place the date navigator: without it they have
// nothing to place.
void MainWindowShell::enableNavigatorPlacement() {
    const bool shown = ribbon().button("BarButton36")->isChecked();
    ribbon().button("BarButton12")->setEnabled(shown);
    ribbon().button("BarButton28")->setEnabled(shown);
}

void MainWindowShell::BarButton102Click() {
    const bool always = ribbon().button("BarButton102")->isChecked();
    for (TcxScheduler* scheduler : ViewedSchedulers())
        scheduler->SetAlwaysShowEventTime(always);
}

} // namespace kelmo
