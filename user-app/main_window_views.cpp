// The scheduler controls of the main window and the view commands that drive
// both of them alike: the personal scheduler on "My Resource", the group
// scheduler on "Group Resources" and the hidden transit scheduler. Both shown
// controls open read-only; the rights in the group calendar open the personal one.
#include "user-app/calendar/scheduler_calendar_view.h"
#include "user-app/main_window.h"
#include "platform/widgets/ribbon.h"

#include <QLayout>

namespace kelmo {
namespace {

TcxScheduler* newScheduler(const char* name, TSchedulerStorage& storage, QWidget* parent) {
    auto* scheduler = new TcxScheduler(parent);
    scheduler->setObjectName(name);
    scheduler->SetStorage(&storage);
    scheduler->SetReadOnly(true);
    return scheduler;
}

} // namespace

void TForm1::buildSchedulers() {
    Scheduler = newScheduler("Scheduler", Storage, TabSheet1);
    Scheduler->SetResourcesPerPage(1);
    TabSheet1->layout()->addWidget(Scheduler);
    GroupScheduler = newScheduler("GroupScheduler", GroupStorage, TabSheet3);
    GroupScheduler->SetResourcesPerPage(2);
    GroupScheduler->SetResourceNavigatorVisible(true);
    GroupScheduler->SetAllowEventSharing(true);
    TabSheet3->layout()->addWidget(GroupScheduler);
    SchedulerTransit = newScheduler("SchedulerTransit", StorageTransit, this);
    SchedulerTransit->hide();
    personalView_ = std::make_unique<SchedulerCalendarView>(Scheduler);
    groupView_ = std::make_unique<SchedulerCalendarView>(GroupScheduler);
    transitView_ = std::make_unique<SchedulerCalendarView>(SchedulerTransit);
}

void TForm1::connectViewCommands() {
    const std::pair<const char*, void (TForm1::*)()> commands[] = {
        {"BarLargeButton19", &TForm1::BarLargeButton19Click},
        {"BarLargeButton20", &TForm1::BarLargeButton20Click},
        {"BarButton12", &TForm1::BarButton12Click},
        {"BarButton28", &TForm1::BarButton28Click},
        {"BarButton36", &TForm1::BarButton36Click},
        {"BarButton102", &TForm1::BarButton102Click}};
    for (const auto& [name, handler] : commands)
        connect(ribbon().button(name), &QAbstractButton::clicked, this, handler);
}

// The view buttons form one radio set: the clicked one is the only one down.
void TForm1::BarLargeButton19Click() {
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler}) {
        scheduler->SetTimeGridActive(false);
        scheduler->SelectToday();
        scheduler->SelectWorkDays();
    }
}

void TForm1::BarLargeButton20Click() {
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler}) {
        scheduler->SetTimeGridActive(false);
        scheduler->SelectToday();
        scheduler->GoToDate(scheduler->SelectedDays().front(), gdmMonth);
    }
}

// "at Right" puts the date navigator at the right: the view on the left.
void TForm1::BarButton12Click() {
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler})
        scheduler->SetViewPosition(vpLeft);
}

void TForm1::BarButton28Click() {
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler})
        scheduler->SetViewPosition(vpRight);
}

void TForm1::BarButton36Click() {
    const bool shown = ribbon().button("BarButton36")->isChecked();
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler})
        scheduler->SetDateNavigatorVisible(shown);
    enableNavigatorPlacement();
}

// "at Right" and "at Left" place the date navigator: without it they have
// nothing to place.
void TForm1::enableNavigatorPlacement() {
    const bool shown = ribbon().button("BarButton36")->isChecked();
    ribbon().button("BarButton12")->setEnabled(shown);
    ribbon().button("BarButton28")->setEnabled(shown);
}

void TForm1::BarButton102Click() {
    const bool always = ribbon().button("BarButton102")->isChecked();
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler})
        scheduler->SetAlwaysShowEventTime(always);
}

} // namespace kelmo
