// The user program's group page: the group scheduler on "Group Resources"
// and the hidden transit scheduler, beside the personal scheduler of the
// shell. Both shown controls open read-only; the rights in the group calendar
// open the personal one.
#include "user-app/calendar/scheduler_calendar_view.h"
#include "user-app/main_window.h"

#include <QLayout>

namespace kelmo {

void TForm1::buildGroupPage() {
    TabSheet3 = PageControl1->addPage("TabSheet3", "Group Resources");
    GroupScheduler = new TcxScheduler(TabSheet3);
    GroupScheduler->setObjectName("GroupScheduler");
    GroupScheduler->SetStorage(&GroupStorage);
    GroupScheduler->SetReadOnly(true);
    GroupScheduler->SetResourcesPerPage(2);
    GroupScheduler->SetResourceNavigatorVisible(true);
    GroupScheduler->SetAllowEventSharing(true);
    TabSheet3->layout()->addWidget(GroupScheduler);
    SchedulerTransit = new TcxScheduler(this);
    SchedulerTransit->setObjectName("SchedulerTransit");
    SchedulerTransit->SetStorage(&StorageTransit);
    SchedulerTransit->SetReadOnly(true);
    SchedulerTransit->hide();
    personalView_ = std::make_unique<SchedulerCalendarView>(Scheduler);
    groupView_ = std::make_unique<SchedulerCalendarView>(GroupScheduler);
    transitView_ = std::make_unique<SchedulerCalendarView>(SchedulerTransit);
}

} // namespace kelmo
