// The edit guards: while an event of the personal or the group scheduler is
// being edited, dragged or sized, a calendar that arrives is kept and loaded
// only when the edit ends; every change of the personal calendar made while
// online is uploaded to the manager 100 ms after it. The status bar shows the
// access state of the page shown.
#include "platform/app/application.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/reminders/reminder_alerts.h"
#include "platform/widgets/page_control.h"

#include <QLabel>

namespace kelmo {
namespace {

constexpr int kLastMenuSubItem = 10;

} // namespace

void TForm1::connectEditGuards() {
    connect(Scheduler, &TcxScheduler::beforeDragEvent, this, &TForm1::SchedulerBeforeDragEvent);
    connect(Scheduler, &TcxScheduler::beforeEditing, this, &TForm1::SchedulerBeforeEditing);
    connect(Scheduler, &TcxScheduler::beforeSizingEvent, this, &TForm1::SchedulerBeforeSizingEvent);
    connect(Scheduler, &TcxScheduler::afterDragEvent, this, &TForm1::SchedulerAfterDragEvent);
    connect(Scheduler, &TcxScheduler::afterEditing, this, &TForm1::SchedulerAfterEditing);
    connect(Scheduler, &TcxScheduler::afterSizingEvent, this, &TForm1::SchedulerAfterSizingEvent);
    connect(Scheduler, &TcxScheduler::beforeDeleting, this, &TForm1::SchedulerBeforeDeleting);
    connect(Scheduler, &TcxScheduler::eventPopupMenuClick, this,
            &TForm1::SchedulerEventPopupMenuClick);
    Storage.OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent* event, bool&) {
        StorageEventDeleted(event);
    };
    connect(GroupScheduler, &TcxScheduler::beforeEditing, this,
            &TForm1::GroupSchedulerBeforeEditing);
    connect(GroupScheduler, &TcxScheduler::beforeSizingEvent, this,
            &TForm1::GroupSchedulerBeforeSizingEvent);
    connect(GroupScheduler, &TcxScheduler::afterEditing, this, &TForm1::GroupSchedulerAfterEditing);
    connect(GroupScheduler, &TcxScheduler::afterSizingEvent, this,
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

bool TForm1::Online() const {
    return Label1->text() == " Online!";
}

void TForm1::SchedulerBeforeDragEvent(TSchedulerEvent*) {
    EventEditing = true;
}

void TForm1::SchedulerBeforeEditing(TSchedulerEvent*) {
    Modified = true;
    EventEditing = true;
}

void TForm1::SchedulerBeforeSizingEvent(TSchedulerEvent*) {
    EventEditing = true;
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

// A publication announced during the edit is loaded first, so the upload
// that follows sends the calendar as rebuilt from it. A load that fails is
// reported and stays pending; the edit still ends and its change still goes
// to the manager.
void TForm1::endPersonalEdit() {
    if (GroupReloadPending)
        Application::guarded([this] {
            exchange_->ReloadReceivedCalendar();
            GroupReloadPending = false;
        });
    EventEditing = false;
    if (!Online())
        return;
    CalendarPeredacha->setEnabled(true);
    Modified = true;
}

// The deletion ends before the timer can run, so the upload sends the
// calendar without the event. Deleting one occurrence adds an exception and
// deletes nothing: no deletion notice would start the upload for it.
void TForm1::SchedulerBeforeDeleting(TSchedulerEvent*, bool recurring) {
    if (!Online())
        return;
    if (recurring)
        RecurringDeletePending = true;
    CalendarPeredacha->setEnabled(true);
}

void TForm1::StorageEventDeleted(TSchedulerEvent* event) {
    if (event->Reminder())
        reminders_->mailQueue().remove(queueId(*event));
    if (Online() && RecurringDeletePending)
        CalendarPeredacha->setEnabled(true);
}

// Every sub-item of the label and show-time-as items, the first one too,
// writes its choice into the event.
void TForm1::SchedulerEventPopupMenuClick(int, int subItemIndex) {
    if (subItemIndex < 0 || subItemIndex > kLastMenuSubItem || !Online())
        return;
    CalendarPeredacha->setEnabled(true);
    Modified = true;
}

void TForm1::GroupSchedulerBeforeEditing(TSchedulerEvent*) {
    GroupEventEditing = true;
}

void TForm1::GroupSchedulerBeforeSizingEvent(TSchedulerEvent*) {
    GroupEventEditing = true;
}

void TForm1::GroupSchedulerAfterEditing(TSchedulerEvent*) {
    endGroupEdit();
}

void TForm1::GroupSchedulerAfterSizingEvent(TSchedulerEvent*) {
    endGroupEdit();
}

// Only a distribution that the group edit held back runs now: distributing
// the calendar received before would take back the own changes made since,
// and a merged update keeps the personal calendar as it is.
void TForm1::endGroupEdit() {
    GroupEventEditing = false;
    if (exchange_->DistributionSkipped())
        Application::guarded([this] { DistributeTransitCalendar(); });
}

} // namespace kelmo
