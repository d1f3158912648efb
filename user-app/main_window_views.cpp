// The user program's group page: the group scheduler on "Group Resources"
// and the hidden transit scheduler, beside the personal scheduler of the
// shell. Both shown controls open read-only; the rights in the group calendar
// open the personal one. The group page's own pop-up orders and hides the
// resources it shows, until the next group calendar arrives. The group
// scheduler draws the events' e-mail images. The status bar shows the
// access state of the page shown.
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "shared-app/mail/mail_images.h"
#include "shared-app/mail/reminder_mail.h"
#include "user-app/main_window.h"

#include <QLayout>

namespace kelmo {

void TForm1::buildGroupPage() {
    TabSheet3 = PageControl1->addPage("TabSheet3", "Group Resources");
    GroupScheduler = new TScheduler(TabSheet3);
    GroupScheduler->setObjectName("GroupScheduler");
    GroupScheduler->SetStorage(&GroupStorage);
    GroupScheduler->SetReadOnly(true);
    GroupScheduler->SetResourcesPerPage(2);
    GroupScheduler->SetResourceNavigatorVisible(true);
    GroupScheduler->SetAllowEventSharing(true);
    GroupScheduler->SetResourcesLayoutItem(true);
    TabSheet3->layout()->addWidget(GroupScheduler);
    GroupScheduler->SetEventImages(mailImageList());
    GroupScheduler->SetOnInitEventImages(
        [this](TScheduler* scheduler, TSchedulerControlEvent* event, std::vector<int>& images) {
            GroupSchedulerInitEventImages(scheduler, event, images);
        });
    SchedulerTransit = new TScheduler(this);
    SchedulerTransit->setObjectName("SchedulerTransit");
    SchedulerTransit->SetStorage(&StorageTransit);
    SchedulerTransit->SetReadOnly(true);
    SchedulerTransit->hide();
    personalView_ = std::make_unique<SchedulerCalendarView>(Scheduler);
    groupView_ = std::make_unique<SchedulerCalendarView>(GroupScheduler);
    transitView_ = std::make_unique<SchedulerCalendarView>(SchedulerTransit);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { PageControl1PageChanging(PageControl1->widget(index)); });
}

void TForm1::PageControl1PageChanging(QWidget* page) {
    if (page == TabSheet1)
        ShowMyResourceAccessState();
    else if (page == TabSheet3)
        ShowGroupAccessState();
}

void TForm1::GroupSchedulerInitEventImages(TScheduler*, TSchedulerControlEvent* event,
                                           std::vector<int>& images) {
    if (const int image = mail().imageIndex(*event, GroupStorage); image >= 0)
        images.push_back(image);
}

} // namespace kelmo
