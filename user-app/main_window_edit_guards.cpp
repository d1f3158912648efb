// The edit guards: they tell the exchange when an edit of the personal or the
// group scheduler begins and ends and when the personal calendar changed; the
// exchange decides what waits for the edit and what is uploaded. The status
// bar shows the access state of the page shown.
#include "platform/widgets/page_control.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/reminders/reminder_alerts.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

#include <QLabel>

namespace kelmo {
namespace {

constexpr int kLastMenuSubItem = 10;

} // namespace

void TForm1::connectEditGuards() {
    connect(Scheduler, &TScheduler::beforeDragEvent, this, &TForm1::SchedulerBeforeDragEvent);
    connect(Scheduler, &TScheduler::beforeEditing, this, &TForm1::SchedulerBeforeEditing);
    connect(Scheduler, &TScheduler::beforeSizingEvent, this, &TForm1::SchedulerBeforeSizingEvent);
    connect(Scheduler, &TScheduler::afterDragEvent, this, &TForm1::SchedulerAfterDragEvent);
    connect(Scheduler, &TScheduler::afterEditing, this, &TForm1::SchedulerAfterEditing);
    connect(Scheduler, &TScheduler::afterSizingEvent, this, &TForm1::SchedulerAfterSizingEvent);
    connect(Scheduler, &TScheduler::beforeDeleting, this, &TForm1::SchedulerBeforeDeleting);
    connect(Scheduler, &TScheduler::eventPopupMenuClick, this,
            &TForm1::SchedulerEventPopupMenuClick);
    Storage.OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent* event, bool&) {
        StorageEventDeleted(event);
    };
    connect(GroupScheduler, &TScheduler::beforeEditing, this,
            &TForm1::GroupSchedulerBeforeEditing);
    connect(GroupScheduler, &TScheduler::beforeSizingEvent, this,
            &TForm1::GroupSchedulerBeforeSizingEvent);
    connect(GroupScheduler, &TScheduler::afterEditing, this, &TForm1::GroupSchedulerAfterEditing);
    connect(GroupScheduler, &TScheduler::afterSizingEvent, this,
            &TForm1::GroupSchedulerAfterSizingEvent);
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { PageControl1PageChanging(PageControl1->widget(index)); });
}

void TForm1::PageControl1PageChanging(QWidget* page) {
    if (page == TabSheet1)
        ShowMyResourceAccessState();
    else if (page == TabSheet3)
        ShowGroupAccessState();
}

void TForm1::SchedulerBeforeDragEvent(TSchedulerEvent*) {
    exchange_->editBegan();
}

// The stamp goes into the event the editor shows, so its OK stores it; a
// new event cancelled in the editor still leaves the calendar modified.
void TForm1::SchedulerBeforeEditing(TSchedulerEvent* event) {
    StampCreator(event);
    Modified = true;
    exchange_->editBegan();
}

void TForm1::SchedulerBeforeSizingEvent(TSchedulerEvent*) {
    exchange_->editBegan();
}

void TForm1::SchedulerAfterDragEvent(TSchedulerEvent*) {
    endPersonalEdit();
}

void TForm1::SchedulerAfterEditing(TSchedulerEvent*) {
    endPersonalEdit();
}

void TForm1::SchedulerAfterSizingEvent(TSchedulerEvent*) {
    endPersonalEdit();
}

void TForm1::endPersonalEdit() {
    exchange_->editEnded();
    if (Online()) {
        Modified = true;
        ApplyQueuedMailStatus();
    }
}

bool TForm1::MainCalendarEditing() const {
    return exchange_->EventEditing();
}

void TForm1::SchedulerBeforeDeleting(TSchedulerEvent*, bool recurring) {
    exchange_->deletionBegins(recurring);
}

void TForm1::StorageEventDeleted(TSchedulerEvent* event) {
    mail().eventDeleted(*event);
    exchange_->eventDeleted();
}

// Every sub-item of the label and show-time-as items, the first one too,
// writes its choice into the event.
void TForm1::SchedulerEventPopupMenuClick(int, int subItemIndex) {
    if (subItemIndex < 0 || subItemIndex > kLastMenuSubItem)
        return;
    if (exchange_->personalCalendarChanged())
        Modified = true;
}

void TForm1::GroupSchedulerBeforeEditing(TSchedulerEvent*) {
    exchange_->groupEditBegan();
}

void TForm1::GroupSchedulerBeforeSizingEvent(TSchedulerEvent*) {
    exchange_->groupEditBegan();
}

void TForm1::GroupSchedulerAfterEditing(TSchedulerEvent*) {
    exchange_->groupEditEnded();
}

void TForm1::GroupSchedulerAfterSizingEvent(TSchedulerEvent*) {
    exchange_->groupEditEnded();
}

} // namespace kelmo
