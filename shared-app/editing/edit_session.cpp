/*
 * Condenses the scheduler's signals and the store's notifications into two flags, editing_ and
 * modified_, and a few signals of its own. An edit starts in begin() and finishes in endEdit() or
 * dropEdit(), and the flags are updated before the matching signal goes out, so a listener that
 * asks back sees the new state. The rules decide which changes mark the calendar as modified:
 * changeCounts() judges the user's edits, storeChanged() the store's notifications.
 */
#include "shared-app/editing/edit_session.h"

#include "platform/scheduler/control/scheduler_control.h"

namespace kelmo {
namespace {

// The last sub-item of the label and show-time-as items; each of them, the
// first one too, writes its choice into the event.
constexpr int kLastMenuSubItem = 10;

} // namespace

EditSession::EditSession(TScheduler& scheduler, TSchedulerStorage& store,
                         std::function<void(TSchedulerEvent&)> stamp, QObject* parent)
    : QObject(parent), scheduler_(scheduler), store_(&store), stamp_(std::move(stamp)) {
    for (auto signal : {&TScheduler::beforeDragEvent, &TScheduler::beforeSizingEvent})
        connect(&scheduler, signal, this, &EditSession::begin);
    // The editor marks the calendar as modified on opening; a drag or sizing does so at its end,
    // and only if the change counts.
    connect(&scheduler, &TScheduler::beforeEditing, this, &EditSession::beginInEditor);
    for (auto signal :
         {&TScheduler::afterDragEvent, &TScheduler::afterEditing, &TScheduler::afterSizingEvent})
        connect(&scheduler, signal, this, &EditSession::endEdit);
    connect(&scheduler, &TScheduler::beforeDeleting, this,
            [this](TSchedulerEvent*, bool recurring) { deletion(recurring); });
    connect(&scheduler, &TScheduler::eventPopupMenuClick, this, &EditSession::popupMenuClick);
    connect(&scheduler, &TScheduler::resourceNavigatorButtonClick, this,
            &EditSession::storeChanged);
    store.AddListener(this);
}

EditSession::~EditSession() {
    // StorageRemoved() nulls the pointer, so a store that went first is not touched here.
    if (store_)
        store_->RemoveListener(this);
}

void EditSession::begin() {
    editing_ = true;
    emit editBegan();
}

// A new event cancelled in the editor still leaves the calendar modified.
void EditSession::beginInEditor(TSchedulerEvent* event) {
    // A null event gets no stamp, but the edit begins all the same.
    if (event)
        stamp_(*event);
    beginEdit();
}

void EditSession::beginEdit() {
    modified_ = true;
    begin();
}

void EditSession::endEdit() {
    if (changeCounts())
        modified_ = true;
    editing_ = false;
    emit editEnded();
    emit editSettled();
}

void EditSession::dropEdit() {
    // Without a running edit nothing is emitted, so listeners get no editDropped for an edit that
    // never began.
    if (!editing_)
        return;
    scheduler_.RefreshView();
    editing_ = false;
    emit editDropped();
}

void EditSession::deletion(bool recurring) {
    if (changeCounts())
        modified_ = true;
    emit deletionBegins(recurring);
}

// A deletion from the menu is told by the scheduler's before-deleting.
void EditSession::popupMenuClick(int item, int subItemIndex) {
    storeChanged();
    // Sub-items 0 to 10 go on; -1 or 11 stops here, after storeChanged() has already applied its
    // rule.
    if (item == static_cast<int>(TSchedulerEventPopupItem::Delete) || subItemIndex < 0 ||
        subItemIndex > kLastMenuSubItem)
        return;
    if (changeCounts())
        modified_ = true;
    emit calendarChanged();
}

void EditSession::storeChanged() {
    if (rules_.everyChangeUnsaved)
        modified_ = true;
}

void EditSession::EventDeleted(TCustomSchedulerStorage*, TSchedulerEvent* event) {
    storeChanged();
    emit eventDeleted(event);
}

} // namespace kelmo
