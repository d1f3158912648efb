// The edit hooks of the group scheduler and its store. While an event is being
// edited, dragged or sized, EventEditing holds back the fetch of user
// calendars, the registration of users and the e-mail results. Every change
// of the group calendar leaves it unsaved; while the manager serves, a change
// is announced by "VsemZakr" when it begins, which keeps the users' calendars
// read-only, and published 100 ms after it ends, whose "Zabiraite" lets them
// reload.
#include "manager-app/manager_form.h"
#include "manager-app/publication/group_calendar_publication.h"
#include "user-app/mail/reminder_mail.h"
#include "user-app/presence/datagrams.h"

namespace kelmo {
namespace {

constexpr int kLastMenuSubItem = 10;

} // namespace

void ManagerForm::connectEditHooks() {
    connect(Scheduler, &TScheduler::beforeDragEvent, this,
            &ManagerForm::SchedulerBeforeDragEvent);
    connect(Scheduler, &TScheduler::beforeEditing, this, &ManagerForm::SchedulerBeforeEditing);
    connect(Scheduler, &TScheduler::beforeSizingEvent, this,
            &ManagerForm::SchedulerBeforeSizingEvent);
    connect(Scheduler, &TScheduler::afterDragEvent, this, &ManagerForm::SchedulerAfterDragEvent);
    connect(Scheduler, &TScheduler::afterEditing, this, &ManagerForm::SchedulerAfterEditing);
    connect(Scheduler, &TScheduler::afterSizingEvent, this,
            &ManagerForm::SchedulerAfterSizingEvent);
    connect(Scheduler, &TScheduler::beforeDeleting, this, &ManagerForm::SchedulerBeforeDeleting);
    connect(Scheduler, &TScheduler::eventPopupMenuClick, this,
            &ManagerForm::SchedulerEventPopupMenuClick);
    connect(Scheduler, &TScheduler::resourceNavigatorButtonClick, this,
            &ManagerForm::SchedulerResourceNavigatorButtonClick);
    connectStorageHooks();
}

void ManagerForm::connectStorageHooks() {
    Storage.OnEventModified = [this](TCustomSchedulerStorage*, TSchedulerEvent* event, bool&) {
        StorageEventModified(event);
    };
    Storage.OnEventDeleted = [this](TCustomSchedulerStorage*, TSchedulerEvent* event, bool&) {
        StorageEventDeleted(event);
    };
    Storage.OnEventInserted = [this](TCustomSchedulerStorage*, TSchedulerEvent* event, bool&) {
        StorageEventInserted(event);
    };
}

void ManagerForm::announceChange() {
    if (Serving())
        Broadcast(std::string(kAllClose));
}

void ManagerForm::SchedulerBeforeDragEvent(TSchedulerEvent*) {
    EventEditing = true;
    announceChange();
}

// The stamp goes into the event the editor shows, so its OK stores it.
void ManagerForm::SchedulerBeforeEditing(TSchedulerEvent* event) {
    StampCreator(event);
    Modified = true;
    EventEditing = true;
    announceChange();
}

void ManagerForm::SchedulerBeforeSizingEvent(TSchedulerEvent*) {
    EventEditing = true;
    announceChange();
}

void ManagerForm::SchedulerAfterDragEvent(TSchedulerEvent*) {
    endEdit();
}

void ManagerForm::SchedulerAfterEditing(TSchedulerEvent*) {
    endEdit();
}

void ManagerForm::SchedulerAfterSizingEvent(TSchedulerEvent*) {
    endEdit();
}

void ManagerForm::endEdit() {
    Modified = true;
    EventEditing = false;
    if (!Serving())
        return;
    CalendarPeredacha->setEnabled(true);
    ApplyQueuedMailStatus();
}

// Deleting one occurrence adds an exception and deletes no event, so the
// publication starts here for it as for a single event; a whole series is
// published once the store has deleted its events.
void ManagerForm::SchedulerBeforeDeleting(TSchedulerEvent*, bool recurring) {
    Modified = true;
    if (!Serving())
        return;
    announceChange();
    if (recurring)
        publication_->RecurringDeletePending = true;
    CalendarPeredacha->setEnabled(true);
}

// Every sub-item of the label and show-time-as items, the first one too,
// writes its choice into the event. A deletion from the menu was announced
// and published by the before-deleting handler.
void ManagerForm::SchedulerEventPopupMenuClick(int item, int subItemIndex) {
    Modified = true;
    if (item == static_cast<int>(TSchedulerEventPopupItem::Delete))
        return;
    if (subItemIndex < 0 || subItemIndex > kLastMenuSubItem || !Serving())
        return;
    announceChange();
    CalendarPeredacha->setEnabled(true);
}

void ManagerForm::SchedulerResourceNavigatorButtonClick() {
    Modified = true;
}

void ManagerForm::StorageEventModified(TSchedulerEvent* event) {
    Modified = true;
    MainWindowShell::StorageEventModified(event);
}

void ManagerForm::StorageEventDeleted(TSchedulerEvent* event) {
    Modified = true;
    mail().eventDeleted(*event);
    if (publication_->RecurringDeletePending && Serving())
        CalendarPeredacha->setEnabled(true);
}

void ManagerForm::StorageEventInserted(TSchedulerEvent*) {
    Modified = true;
}

// The edit's window is gone with the window: the edit is over.
void ManagerForm::DropEditOnMinimize() {
    if (!EventEditing)
        return;
    Scheduler->RefreshView();
    EventEditing = false;
}

} // namespace kelmo
