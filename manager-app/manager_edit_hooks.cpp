// The edit hooks of the group scheduler: while an event is being edited,
// dragged or sized, EventEditing holds back the fetch of user calendars and
// the registration of users. Opening the editor marks the calendar changed.
#include "manager-app/manager_form.h"

namespace kelmo {

void ManagerForm::connectEditHooks() {
    connect(Scheduler, &TcxScheduler::beforeDragEvent, this,
            &ManagerForm::SchedulerBeforeDragEvent);
    connect(Scheduler, &TcxScheduler::beforeEditing, this, &ManagerForm::SchedulerBeforeEditing);
    connect(Scheduler, &TcxScheduler::beforeSizingEvent, this,
            &ManagerForm::SchedulerBeforeSizingEvent);
    connect(Scheduler, &TcxScheduler::afterDragEvent, this, &ManagerForm::SchedulerAfterDragEvent);
    connect(Scheduler, &TcxScheduler::afterEditing, this, &ManagerForm::SchedulerAfterEditing);
    connect(Scheduler, &TcxScheduler::afterSizingEvent, this,
            &ManagerForm::SchedulerAfterSizingEvent);
}

void ManagerForm::SchedulerBeforeDragEvent(TSchedulerEvent*) {
    EventEditing = true;
}

void ManagerForm::SchedulerBeforeEditing(TSchedulerEvent*) {
    Modified = true;
    EventEditing = true;
}

void ManagerForm::SchedulerBeforeSizingEvent(TSchedulerEvent*) {
    EventEditing = true;
}

void ManagerForm::SchedulerAfterDragEvent(TSchedulerEvent*) {
    EventEditing = false;
}

void ManagerForm::SchedulerAfterEditing(TSchedulerEvent*) {
    EventEditing = false;
}

void ManagerForm::SchedulerAfterSizingEvent(TSchedulerEvent*) {
    EventEditing = false;
}

// The edit's window is gone with the window: the edit is over.
void ManagerForm::DropEditOnMinimize() {
    if (!EventEditing)
        return;
    Scheduler->RefreshView();
    EventEditing = false;
}

} // namespace kelmo
