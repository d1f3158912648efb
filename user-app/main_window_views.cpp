// The scheduler controls of the main window and the view commands that drive
// both of them alike: the personal scheduler on "My Resource", the group
// scheduler on "Group Resources" and the hidden transit scheduler. Both shown
// controls open read-only; the rights in the group calendar open the personal one.
#include "user-app/calendar/scheduler_calendar_view.h"
#include "user-app/main_window.h"
#include "platform/widgets/ribbon.h"
#include "user-app/views/view_commands.h"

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
    views_ = new ViewCommands(ribbon(), this);
    views_->setSchedulers({Scheduler, GroupScheduler});
    for (const ViewCommand& command : kViewCommands) {
        const QString name = QString::fromLatin1(command.button);
        connect(ribbon().button(name), &QAbstractButton::clicked, this,
                [this, name] { ViewButtonClick(name); });
    }
    const std::pair<const char*, void (TForm1::*)()> commands[] = {
        {"BarButton73", &TForm1::BarButton73Click},  {"BarButton74", &TForm1::BarButton74Click},
        {"BarButton12", &TForm1::BarButton12Click},  {"BarButton28", &TForm1::BarButton28Click},
        {"BarButton36", &TForm1::BarButton36Click},  {"BarButton76", &TForm1::BarButton76Click},
        {"BarButton77", &TForm1::BarButton77Click},  {"BarButton78", &TForm1::BarButton78Click},
        {"BarButton102", &TForm1::BarButton102Click}};
    for (const auto& [name, handler] : commands)
        connect(ribbon().button(name), &QAbstractButton::clicked, this, handler);
    RibbonEditItem* vertical = ribbon().editItem("BarEditItem1");
    RibbonEditItem* horizontal = ribbon().editItem("BarEditItem2");
    connect(vertical, &RibbonEditItem::changed, this, &TForm1::BarEditItem1Change);
    connect(horizontal, &RibbonEditItem::changed, this, &TForm1::BarEditItem2Change);
    connect(vertical, &RibbonEditItem::moved, this, &TForm1::BarEditItem1CurChange);
    connect(horizontal, &RibbonEditItem::moved, this, &TForm1::BarEditItem2CurChange);
    connect(views_->TimerTrackBara, &Timer::timeout, this, &TForm1::TimerTrackBaraTimer);
    for (TcxScheduler* scheduler : {Scheduler, GroupScheduler}) {
        connect(scheduler, &TcxScheduler::timeRulerPopupMenuClick, this,
                [this, scheduler] { SchedulerViewDayTimeRulerPopupMenuClick(scheduler); });
    }
    connect(Scheduler, &TcxScheduler::resourceNavigatorButtonClick, this,
            &TForm1::SchedulerResourceNavigatorButtonClick);
    connect(Scheduler, &TcxScheduler::contentPopupMenuPopup, this,
            &TForm1::SchedulerContentPopupMenuPopup);
    connectNavigatorDrawing();
}

void TForm1::ViewButtonClick(const QString& button) {
    views_->run(button);
}

void TForm1::ResetViewButtons() {
    views_->resetViewButtons();
}

void TForm1::BarEditItem1Change() {
    views_->trackBarChanged(Timeline::Vertical);
}

void TForm1::BarEditItem2Change() {
    views_->trackBarChanged(Timeline::Horizontal);
}

void TForm1::BarEditItem1CurChange() {
    views_->trackBarMoved(Timeline::Vertical);
}

void TForm1::BarEditItem2CurChange() {
    views_->trackBarMoved(Timeline::Horizontal);
}

void TForm1::SchedulerViewDayTimeRulerPopupMenuClick(TcxScheduler* scheduler) {
    views_->rulerChosen(scheduler);
}

void TForm1::TimerTrackBaraTimer() {
    views_->followRuler();
}

void TForm1::BarButton73Click() {
    views_->setTimeFormat(false);
}

void TForm1::BarButton74Click() {
    views_->setTimeFormat(true);
}

// "at Right" puts the date navigator at the right: the view on the left.
void TForm1::BarButton12Click() {
    views_->placeNavigator(vpLeft);
}

void TForm1::BarButton28Click() {
    views_->placeNavigator(vpRight);
}

void TForm1::BarButton36Click() {
    views_->showNavigator();
}

void TForm1::BarButton76Click() {
    views_->groupBy(gkNone);
}

void TForm1::BarButton77Click() {
    views_->groupBy(gkByResource);
}

void TForm1::BarButton78Click() {
    views_->groupBy(gkByDate);
}

void TForm1::BarButton102Click() {
    views_->showEventTime();
}

} // namespace kelmo
