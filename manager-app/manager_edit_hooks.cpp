// The edit hooks of the group scheduler and its store. They tell the exchange
// that an edit of the group calendar began or ended or that the calendar
// changed; while an event is being edited, dragged or sized, the exchange
// holds back the fetch of user calendars, and the registration of users and
// the e-mail results wait too. Every change of the group calendar leaves it
// unsaved; while the manager serves, a change is announced by "VsemZakr" when
// it begins, which keeps the users' calendars read-only, and published
// 100 ms after it ends, whose "Zabiraite" lets them reload.
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "shared-app/mail/reminder_mail.h"
#include "shared-app/presence/datagrams.h"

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

bool ManagerForm::MainCalendarEditing() const {
    return exchange_->EventEditing();
}

bool ManagerForm::editInProgress() const {
    return exchange_->EventEditing();
}

void ManagerForm::SchedulerBeforeDragEvent(TSchedulerEvent*) {
    exchange_->editBegan();
    announceChange();
}

// The stamp goes into the event the editor shows, so its OK stores it.
void ManagerForm::SchedulerBeforeEditing(TSchedulerEvent* event) {
    StampCreator(event);
    Modified = true;
    exchange_->editBegan();
    announceChange();
}

void ManagerForm::SchedulerBeforeSizingEvent(TSchedulerEvent*) {
    exchange_->editBegan();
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
    exchange_->editEnded();
    if (Serving())
        ApplyQueuedMailStatus();
}

void ManagerForm::SchedulerBeforeDeleting(TSchedulerEvent*, bool recurring) {
    Modified = true;
    announceChange();
    exchange_->deletionBegins(recurring);
}

// Every sub-item of the label and show-time-as items, the first one too,
// writes its choice into the event. A deletion from the menu was announced
// and published by the before-deleting handler.
void ManagerForm::SchedulerEventPopupMenuClick(int item, int subItemIndex) {
    Modified = true;
    if (item == static_cast<int>(TSchedulerEventPopupItem::Delete))
        return;
    if (subItemIndex < 0 || subItemIndex > kLastMenuSubItem)
        return;
    announceChange();
    exchange_->calendarChanged();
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
    exchange_->eventDeleted();
}

void ManagerForm::StorageEventInserted(TSchedulerEvent*) {
    Modified = true;
}

// The edit's window is gone with the window: the edit is over.
void ManagerForm::DropEditOnMinimize() {
    if (!exchange_->EventEditing())
        return;
    Scheduler->RefreshView();
    exchange_->editDropped();
}

} // namespace kelmo
