// The exchange's timing: when a user's changed calendar is fetched and
// merged, and when the group calendar goes out.
//
// "IamIzmen" puts the users of the sender's peer rows in line, each once: a
// user already waiting keeps its place, however often it repeats itself, and
// a user being fetched waits again at the end of the line, so a change made
// during its fetch is fetched after it and never forgotten. Up to four
// downloads run side by side, each of another user, and the first user in
// line is fetched as soon as one of them is free. So nobody waits for a busy
// neighbour twice, and a slow or stalled user holds up only its own
// download, which the transfer's deadline ends.
//
// While an event of the group calendar is edited, nothing is fetched or
// merged: a download that ends meanwhile puts its user in line again, and
// the edit's end goes on with the line.
//
// The pump VertushkaZabora ticks every second while users wait, downloads
// run or merged changes are not yet published. A tick publishes the merged
// changes, announced with "ZabirVGr", once nobody waits and nothing is
// fetched, or once they have waited two ticks, whatever the others do: a
// busy office gets a publication every two seconds at the least, and a
// quiet one within a second of its last merge.
//
// The manager's own changes go out 100 ms after them by CalendarPeredacha,
// while serving, announced with "Zabiraite", also when merges fall due
// meanwhile: those wait for it. Such a publication carries the merges made
// before it too, yet they are still announced as merges.
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/exchange/user_calendar_fetch.h"

namespace kelmo {

void ManagerExchange::editBegan() {
    eventEditing_ = true;
}

void ManagerExchange::editEnded() {
    eventEditing_ = false;
    calendarChanged();
    fetchWaitingUsers();
}

void ManagerExchange::editDropped() {
    eventEditing_ = false;
    fetchWaitingUsers();
}

void ManagerExchange::calendarChanged() {
    if (host_.Serving())
        CalendarPeredacha->setEnabled(true);
}

void ManagerExchange::calendarReplaced() {
    CalendarPeredacha->setEnabled(false);
    if (!host_.Serving())
        return;
    MergePublishFlag = false;
    CalendarPeredacha->setEnabled(true);
}

void ManagerExchange::holdPublication() {
    CalendarPeredacha->setEnabled(false);
}

// Deleting one occurrence adds an exception and deletes no event, so the
// publication starts here for it as for a single event; a whole series is
// published once the store has deleted its events.
void ManagerExchange::deletionBegins(bool recurring) {
    if (!host_.Serving())
        return;
    if (recurring)
        RecurringDeletePending = true;
    CalendarPeredacha->setEnabled(true);
}

void ManagerExchange::eventDeleted() {
    if (RecurringDeletePending)
        calendarChanged();
}

void ManagerExchange::userChanged(const QString& address) {
    for (const ChangedUser& user : host_.MarkChanged(address))
        waiting_.add(user);
    fetchWaitingUsers();
}

// A user whose row is gone meanwhile has left: its turn goes to the next.
void ManagerExchange::fetchWaitingUsers() {
    while (!eventEditing_ && fetch_->hasRoom()) {
        const std::optional<ChangedUser> next =
            waiting_.takeFirst([this](const ChangedUser& user) { return !fetch_->fetching(user); });
        if (!next)
            break;
        if (host_.TakeChangedUser(*next))
            fetch_->RequestUserCalendar(*next);
    }
    keepPumpGoing();
}

// Only a file that this download brought whole is merged.
void ManagerExchange::downloadEnded(const ChangedUser& user, bool received) {
    if (received && eventEditing_) {
        userChanged(user.address);
        return;
    }
    if (received && fetch_->MergeTransitCalendar(user) && !mergesUnpublished_) {
        mergesUnpublished_ = true;
        ticksUnpublished_ = 0;
    }
    fetchWaitingUsers();
}

void ManagerExchange::VertushkaZaboraTimer() {
    if (eventEditing_)
        return;
    fetchWaitingUsers();
    publishMergesWhenDue();
    keepPumpGoing();
}

// What the publication timer has due goes out first, and the merges wait
// for the next tick: a write that failed, tried again after its pause unless
// something stopped the timer meanwhile, or the manager's own change, whose
// "Zabiraite" the users need to take it into their own calendars.
void ManagerExchange::publishMergesWhenDue() {
    if (!mergesUnpublished_ || CalendarPeredacha->enabled())
        return;
    const bool cycleEnded = waiting_.empty() && !fetch_->FetchInProgress();
    if (++ticksUnpublished_ < kMergesWaitTicks && !cycleEnded)
        return;
    MergePublishFlag = true;
    PublishGroupCalendar();
}

void ManagerExchange::keepPumpGoing() {
    VertushkaZabora->setEnabled(!waiting_.empty() || fetch_->FetchInProgress() ||
                                mergesUnpublished_);
}

void ManagerExchange::CalendarPeredachaTimer() {
    RecurringDeletePending = false;
    PublishGroupCalendar();
}

} // namespace kelmo
