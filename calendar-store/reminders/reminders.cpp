/*
 * Turns a store's due events into reminders and carries dismissing and snoozing back to the store.
 * Refresh copies the events into eventsCache_ and relinks the old reminders; RefreshReminders then
 * compares the copies with the clock, adding and freeing reminders and raising newAlert_ for the
 * window. Both steps end by setting their own timer again. Commands run the other way: each
 * reminder asks the engine's handler first, otherwise edits the stored event and its cached copy,
 * and the list is validated afterwards. Times are in days, so a whole number is a midnight.
 */
#include "calendar-store/reminders/reminders.h"

#include "calendar-store/core/recurrence_info.h"
#include "calendar-store/core/storage.h"
#include "calendar-store/reminders/reminder_index.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace kelmo {

TReminderWindowFactory ReminderWindowClass;

namespace {
constexpr double kOneSecond = 1.0 / 86400.0;
constexpr double kOneMinute = 1.0 / 1440.0;
constexpr double kMillisecondsPerDay = 86400000.0;
// Reminder moments are sums and differences of whole minutes: a moment meant
// to be the current minute may come out a hair after it.
constexpr double kDueTolerance = 1.0 / kMillisecondsPerDay;

// With a start of 100.5 (noon) and 30 minutes of warning this gives 100.479, which is 11:30. It
// ignores snoozing, which moves ReminderDate instead.
double ReminderMoment(const TSchedulerEvent& event) {
    return event.Start() - event.ReminderMinutesBeforeStart() * kOneMinute;
}
} // namespace

// --- One reminder ---------------------------------------------------------------------

TSchedulerReminder::TSchedulerReminder(TSchedulerReminders* owner, TSchedulerControlEvent* event)
    : event_(event), key_(*event), owner_(owner), occurrence_(event->EventType() == etOccurrence),
      reminderMoment_(ReminderMoment(*event)) {
}

void TSchedulerReminder::Dismiss() {
    if (!DoDismiss())
        DismissEvent();
}

void TSchedulerReminder::Snooze(double time) {
    if (!DoSnooze(time))
        SnoozeEvent(time);
}

bool TSchedulerReminder::DoDismiss() {
    return owner_->DoDismissReminder(this);
}

// The handler may change time even when it leaves the snooze unhandled; Snooze then passes the
// changed value on to SnoozeEvent.
bool TSchedulerReminder::DoSnooze(double& time) {
    return owner_->DoSnoozeReminder(this, time);
}

TSchedulerEvent* TSchedulerReminder::FindStoredEvent() const {
    // An occurrence's copy carries its pattern's identifier.
    TSchedulerEvent* stored = owner_->Storage()->GetEventByID(key_.ID());
    // An identifier that no longer leads to a pattern cannot take a dismiss date for the series,
    // so the event counts as gone.
    if (stored && occurrence_ && stored->EventType() != etPattern)
        return nullptr;
    return stored;
}

void TSchedulerReminder::DismissEvent() {
    TSchedulerEvent* stored = FindStoredEvent();
    if (stored) {
        if (occurrence_) {
            // Up to the midnight after this occurrence's own reminder moment:
            // the next occurrence reminds even when its moment comes before
            // midnight of this occurrence's day.
            stored->RecurrenceInfo().SetDismissDate(std::trunc(reminderMoment_) + 1);
        } else {
            // A single event has no later occurrence to keep alive, so its reminder is simply
            // switched off.
            stored->SetReminder(false);
        }
    }
    // List updates read the cache, not the store, so the copy is changed as well. It is null when
    // the last relinking found no copy for the key.
    if (event_)
        event_->SetReminder(false);
}

void TSchedulerReminder::SnoozeEvent(double time) {
    // A zero or negative time becomes one minute, so a snoozed reminder does not fall due again at
    // once.
    const double until = RoundTime(owner_->GetNow() + std::max(time, kOneMinute));
    TSchedulerEvent* stored = FindStoredEvent();
    if (stored && !occurrence_) {
        stored->SetReminderDate(until);
    } else if (stored) {
        // Two values of the pattern change together here, so they are made in one edit; an
        // exception from either setter cancels it and goes on to the caller.
        stored->BeginEditing();
        try {
            stored->SetReminderDate(until);
            // With until at 101.4 the dismiss date becomes 100, a full day before the midnight
            // that opens the day of the new reminder.
            stored->RecurrenceInfo().SetDismissDate(std::trunc(until) - 1);
        } catch (...) {
            stored->Cancel();
            throw;
        }
        stored->EndEditing();
        stored->Post();
    }
    // Moves the cached copy's date too, so the validation after the command sees the snooze
    // without waiting for the cache to be rebuilt.
    if (event_)
        event_->SetReminderDate(until);
}

// --- The list of reminders ---------------------------------------------------------------

void TSchedulerReminderList::Add(std::unique_ptr<TSchedulerReminder> reminder) {
    items_.push_back(std::move(reminder));
}

int TSchedulerReminderList::IndexOfEvent(const TSchedulerControlEvent& event) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[i]->Key().SameEvent(event))
            return i;
    }
    return -1;
}

// Removes at most the first match; an event without a reminder changes nothing.
void TSchedulerReminderList::RemoveEvent(const TSchedulerControlEvent& event) {
    const int index = IndexOfEvent(event);
    if (index >= 0)
        items_.erase(items_.begin() + index);
}

// Matches by address and destroys the reminder, so the caller's pointer must not be used
// afterwards.
void TSchedulerReminderList::Remove(TSchedulerReminder* reminder) {
    auto it = std::find_if(items_.begin(), items_.end(),
                           [reminder](const auto& item) { return item.get() == reminder; });
    if (it != items_.end())
        items_.erase(it);
}

// --- The engine ------------------------------------------------------------------------------

TSchedulerReminders::TSchedulerReminders(TCustomSchedulerStorage* storage) : storage_(storage) {
    SubscribeSystemTimeChange(this);
    // active_ starts as false, so this call does run the first refresh. It runs inside the
    // constructor, where overrides of a derived class are not yet in effect.
    SetActive(true);
}

TSchedulerReminders::~TSchedulerReminders() {
    UnsubscribeSystemTimeChange(this);
    // The timers go first so that no tick reaches an engine half taken down, and the window goes
    // before the reminders it reads.
    eventsTimer_.reset();
    remindersTimer_.reset();
    window_.reset();
    reminders_.Clear();
}

void TSchedulerReminders::SetActive(bool value) {
    if (value == active_)
        return;
    // Set before StartReminder, because UpdateTimer starts no timer while the engine is inactive.
    active_ = value;
    if (active_)
        StartReminder();
    else
        StopReminder();
    storage_->SendNotification(false);
}

void TSchedulerReminders::SetDefaultMinutesBeforeStart(int value) {
    defaultMinutesBeforeStart_ = std::max(value, 0);
}

void TSchedulerReminders::StartReminder() {
    Refresh();
}

void TSchedulerReminders::StopReminder() {
    // The reminders are cleared before the cache, since they point at its copies.
    StzaZevirs();
    HideReminderWindow();
    reminders_.Clear();
    eventsCache_.DestroyItems();
}

void TSchedulerReminders::StzaZevirs() {
    eventsTimer_.reset();
    remindersTimer_.reset();
}

bool TSchedulerReminders::IsLocked() const {
    return storage_->GetIsUpdatingMode() || storage_->GetIsLocked();
}

double TSchedulerReminders::GetNow() const {
    return storage_->Clock().Now();
}

TSchedulerReminder* TSchedulerReminders::Items(int index) const {
    // The bounds are checked here because the list's own Items indexes without a check.
    return index >= 0 && index < Count() ? reminders_.Items(index) : nullptr;
}

void TSchedulerReminders::UpdateTimer(std::unique_ptr<ISchedulerTimer>& timer, double interval,
                                      void (TSchedulerReminders::*onTimer)()) {
    if (!active_)
        return;
    // The old timer is dropped before its successor starts, so each slot holds at most one.
    // Without a timer service the slot stays empty and refreshes come only from direct calls.
    timer.reset();
    if (ISchedulerTimerService* timers = storage_->Timers()) {
        // The longest regular wait, one day, is 86400000 ms and fits an int. Cutting the fraction
        // can wake the engine under a millisecond early, which kDueTolerance covers.
        const int ms = static_cast<int>(std::trunc(interval * kMillisecondsPerDay));
        timer = timers->StartTimer(ms, [this, onTimer] { (this->*onTimer)(); });
    }
}

// --- Events cache ------------------------------------------------------------------------------

void TSchedulerReminders::Refresh() {
    // When the store is locked the list is left alone; the events timer calls Refresh again a
    // second later.
    if (PopulateEventsCache())
        RefreshReminders();
}

double TSchedulerReminders::GetNextPopulateEventsCacheTime(double now, bool locked) const {
    // At 100.75 an unlocked store is read again at 101, six hours later.
    return locked ? now + kOneSecond : std::trunc(now) + 1;
}

bool TSchedulerReminders::PopulateEventsCache() {
    const bool locked = IsLocked();
    const double now = GetNow();
    const double next = GetNextPopulateEventsCacheTime(now, locked);
    if (!locked) {
        // The selection is saved while the window's rows still match the old copies. The flag
        // tells UpdateReminderList not to save again over it.
        if (IsReminderWindowShown()) {
            window_->SaveSelection();
            selectionSaved_ = true;
        }
        storage_->GetReminderEvents(next, eventsCache_);
        // The copies must stay readable after the store frees or rebuilds
        // the events they came from.
        for (int i = 0; i < eventsCache_.GetCount(); ++i)
            eventsCache_.GetEvent(i)->Detach();
        // The old copies have been replaced, so reminders must be pointed at the new ones before
        // anything reads their Event.
        RelinkReminders();
    }
    // Set in both cases: this is the one second retry when locked and the wait for midnight
    // otherwise.
    UpdateTimer(eventsTimer_, next - now, &TSchedulerReminders::Refresh);
    return !locked;
}

void TSchedulerReminders::RelinkReminders() {
    const TReminderCacheIndex index(eventsCache_);
    for (int i = 0; i < reminders_.Count(); ++i) {
        TSchedulerReminder* reminder = reminders_.Items(i);
        // Find gives null for an event that left the cache, so code that uses Event must allow for
        // null.
        reminder->SetEvent(index.Find(reminder->Key()));
    }
}

// --- Reminder list -------------------------------------------------------------------------

double TSchedulerReminders::GetNextRefreshRemindersTime(double now, bool locked) const {
    double next = now;
    if (!locked) {
        // Starts from the longest wait and is only shortened below. A reminder 10 seconds away
        // gives 10 seconds, one 5 minutes away leaves the 30.
        next = now + ReminderRefreshInterval;
        for (int i = 0; i < eventsCache_.GetCount(); ++i) {
            const TSchedulerControlEvent& event = *eventsCache_.GetEvent(i);
            const double date = event.ReminderDate();
            // Dates already past are skipped; they would pull the next refresh back to now.
            if (date > now)
                next = std::min(next, date);
            // An occurrence falls due at its own moment, too.
            if (event.EventType() == etOccurrence) {
                const double moment = ReminderMoment(event);
                if (moment > now)
                    next = std::min(next, moment);
            }
        }
    }
    // At least a second passes between refreshes, even when a moment is 0.2 seconds away; when
    // locked, this floor is the whole wait.
    return std::max(next, now + kOneSecond);
}

void TSchedulerReminders::RefreshReminders() {
    const double now = GetNow();
    const bool locked = IsLocked();
    // Taken from the same now as the interval below, so the wait cannot come out negative.
    const double next = GetNextRefreshRemindersTime(now, locked);
    if (!locked)
        UpdateReminderList();
    // A pointer to a virtual method still dispatches virtually, so the timer calls an override of
    // RefreshReminders where there is one.
    UpdateTimer(remindersTimer_, next - now, &TSchedulerReminders::RefreshReminders);
}

// Not a pure test: it remembers the pattern it accepted last, so ValidateReminderList resets that
// memory before each pass and calls this once per cached event.
bool TSchedulerReminders::IsNeedAddToReminders(TSchedulerControlEvent& event) {
    const double now = GetNow() + kDueTolerance;
    if (event.ReminderDate() > now)
        return false;
    if (event.EventType() == etOccurrence) {
        // Also for an occurrence of tomorrow whose moment comes later today:
        // it is in the cache but must not alert early.
        if (ReminderMoment(event) > now)
            return false;
        const Variant pattern = event.ParentID();
        // Only the pattern accepted last is compared. Due occurrences met in the order A, A, B
        // yield one reminder for A and one for B.
        if (hasLastPattern_ && VarEquals(pattern, lastPatternID_))
            return false;
        hasLastPattern_ = true;
        lastPatternID_ = pattern;
    }
    return true;
}

std::unique_ptr<TSchedulerReminder>
TSchedulerReminders::CreateReminder(TSchedulerControlEvent* event) {
    return std::make_unique<TSchedulerReminder>(this, event);
}

void TSchedulerReminders::AddReminder(TSchedulerControlEvent* event) {
    std::unique_ptr<TSchedulerReminder> reminder = CreateReminder(event);
    // A handled reminder is destroyed here and never listed. Nothing records it, so the event
    // alerts again at the next validation if it is still due.
    if (DoAlertReminder(reminder.get()))
        return;
    reminders_.Add(std::move(reminder));
    // Read after the handler, which may decide per reminder; one reminder
    // that wants the window brings it up.
    newAlert_ = newAlert_ || useReminderWindow_;
}

void TSchedulerReminders::FreeReminder(TSchedulerReminder* reminder) {
    reminders_.Remove(reminder);
}

// Works in two passes: the first pairs existing reminders with cached copies and frees the rest,
// the second walks the cache to add, keep or free by whether each copy is due.
void TSchedulerReminders::ValidateReminderList() {
    newAlert_ = false;

    // Each reminder with the copy its key names; the others are garbage.
    const TReminderCacheIndex index(eventsCache_);
    std::unordered_map<const TSchedulerControlEvent*, TSchedulerReminder*> byEvent;
    // Runs backwards because FreeReminder erases from the list, which shifts only the entries
    // already visited.
    for (int i = reminders_.Count() - 1; i >= 0; --i) {
        TSchedulerReminder* reminder = reminders_.Items(i);
        TSchedulerControlEvent* event = index.Find(reminder->Key());
        // emplace fails when another reminder already holds this copy, so of two with the same key
        // the one later in the list stays.
        if (event && byEvent.emplace(event, reminder).second)
            continue;
        FreeReminder(reminder);
    }

    hasLastPattern_ = false;
    lastPatternID_ = Variant();
    // Starting from the end decides which occurrence of a series is accepted: the due one nearest
    // the end of a run in the cache.
    for (int i = eventsCache_.GetCount() - 1; i >= 0; --i) {
        TSchedulerControlEvent* event = eventsCache_.GetEvent(i);
        auto found = byEvent.find(event);
        // Asked even for events that have a reminder, because the answer also updates the last
        // pattern for the events that follow.
        const bool due = IsNeedAddToReminders(*event);
        if (found == byEvent.end()) {
            if (due)
                AddReminder(event);
        } else if (due) {
            found->second->SetEvent(event);
        } else {
            // No longer due, for instance after a snooze moved its date or because another
            // occurrence now stands for the series.
            FreeReminder(found->second);
        }
    }
}

void TSchedulerReminders::UpdateReminderList() {
    // ShowReminderWindow calls back into this method, and handlers may too; updating_ makes such
    // inner calls return at once instead of changing the list during validation.
    if (IsLocked() || updating_)
        return;
    updating_ = true;
    try {
        ValidateReminderList();
        if (IsReminderWindowShown()) {
            // Also when reminders are left that the window does not list.
            if (ListedReminders().empty()) {
                HideReminderWindow();
            } else {
                // The window re-reads the list at every update: its rows name
                // reminders that may have gone, and its due texts age.
                if (!selectionSaved_)
                    window_->SaveSelection();
                window_->RestoreSelection();
                // A window already shown is only flashed for new alerts, so it does not interrupt
                // the user's work.
                if (newAlert_)
                    window_->FlashCaption();
            }
        } else if (newAlert_) {
            ShowReminderWindow();
        }
    } catch (...) {
        // Both flags are cleared on failure too; a leftover updating_ would block every later
        // update.
        selectionSaved_ = false;
        updating_ = false;
        throw;
    }
    selectionSaved_ = false;
    updating_ = false;
}

// --- Commands ------------------------------------------------------------------------------

void TSchedulerReminders::InOneUpdate(const std::vector<TSchedulerReminder*>& reminders,
                                      const std::function<void(TSchedulerReminder&)>& command) {
    // The pointers must still be owned by the list, since the commands use them without a check.
    storage_->BeginUpdate();
    try {
        for (TSchedulerReminder* reminder : reminders)
            command(*reminder);
    } catch (...) {
        // The update bracket is closed on failure as well, so the exception does not leave it
        // open.
        storage_->EndUpdateAfterFailure();
        throw;
    }
    storage_->EndUpdate();
    // Comes after the bracket is closed, because UpdateReminderList does nothing while the store
    // reports that it is updating.
    UpdateReminderList();
}

std::vector<TSchedulerReminder*> TSchedulerReminders::ListedReminders() const {
    std::vector<TSchedulerReminder*> listed;
    for (int i = 0; i < Count(); ++i) {
        TSchedulerReminder* reminder = reminders_.Items(i);
        // The filter is asked afresh at each call, so the result can change between calls although
        // the list has not.
        if (!OnFilterReminder || OnFilterReminder(reminder))
            listed.push_back(reminder);
    }
    return listed;
}

void TSchedulerReminders::Dismiss(const std::vector<TSchedulerReminder*>& reminders) {
    InOneUpdate(reminders, [](TSchedulerReminder& reminder) { reminder.Dismiss(); });
}

void TSchedulerReminders::Snooze(const std::vector<TSchedulerReminder*>& reminders, double time) {
    InOneUpdate(reminders, [time](TSchedulerReminder& reminder) { reminder.Snooze(time); });
}

void TSchedulerReminders::DismissAll() {
    // The commands work on this snapshot, as the list itself changes when it is updated.
    const std::vector<TSchedulerReminder*> listed = ListedReminders();
    if (listed.empty())
        return;
    Dismiss(listed);
    // Counted again because a handler may have left some reminders due, and the window must then
    // stay.
    if (ListedReminders().empty())
        HideReminderWindow();
}

void TSchedulerReminders::SnoozeAll(double time) {
    const std::vector<TSchedulerReminder*> listed = ListedReminders();
    if (listed.empty())
        return;
    Snooze(listed, time);
    if (ListedReminders().empty())
        HideReminderWindow();
}

// Gives an empty text when the reminder has lost its copy. Otherwise 299999.6 ms rounds to 300000
// and reads as 5 minutes, 30 seconds read as "Now", and -90 seconds as "1 minute overdue".
std::string TSchedulerReminders::GetEventDueTimeText(TSchedulerReminder* reminder, double time) {
    if (!reminder->Event())
        return {};
    // Whole minutes, cut towards zero; counted in milliseconds first so that
    // a time a hair before a whole minute is not a minute short.
    const auto ms = std::llround((reminder->Event()->Start() - time) * kMillisecondsPerDay);
    const TSchedulerReminderDueTimeInfo info = MinutesToDueTimeInfo(static_cast<int>(ms / 60000));
    // A null procedure falls back to the built-in wording, and the handler below gets the finished
    // text to change in place.
    std::string text = (DueTimeInfoToTextProc ? DueTimeInfoToTextProc : DueTimeInfoToText)(info);
    DoGetEventDueTimeText(reminder, info, text);
    return text;
}

std::string TSchedulerReminders::GetReminderWindowCaption() {
    const auto count = static_cast<int>(ListedReminders().size());
    std::string caption;
    // Only a count of one is singular; an empty list reads "0 Reminders".
    if (count == 1) {
        caption = "1 Reminder";
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%d Reminders", count);
        caption = text;
    }
    DoGetReminderWindowCaption(caption);
    return caption;
}

// --- Window --------------------------------------------------------------------------------

std::unique_ptr<IReminderWindow> TSchedulerReminders::CreateReminderWindow() {
    return ReminderWindowClass ? ReminderWindowClass(*this) : nullptr;
}

void TSchedulerReminders::ShowReminderWindow() {
    // Created at the first showing and kept for later ones. Without a factory it stays null and
    // only the list is updated.
    if (!window_)
        window_ = CreateReminderWindow();
    // Brings the list up to date before the window appears; when an update is what called this,
    // the call returns at once.
    UpdateReminderList();
    if (window_)
        window_->ShowWithoutActivation();
}

void TSchedulerReminders::HideReminderWindow() {
    // Closes the window but keeps the object, so the next showing reuses it.
    if (IsReminderWindowShown())
        window_->Close();
}

bool TSchedulerReminders::IsReminderWindowShown() const {
    return window_ && window_->IsShown();
}

// --- Handlers ------------------------------------------------------------------------------

bool TSchedulerReminders::DoAlertReminder(TSchedulerReminder* reminder) {
    // Starts as false, so an unset handler, or one that leaves it alone, lets the engine take its
    // default action.
    bool handled = false;
    if (OnAlertReminder)
        OnAlertReminder(this, reminder, handled);
    return handled;
}

bool TSchedulerReminders::DoDismissReminder(TSchedulerReminder* reminder) {
    bool handled = false;
    if (OnDismissReminder)
        OnDismissReminder(this, reminder, handled);
    return handled;
}

// The handler gets time by reference, so it can change the delay with or without handling the
// snooze itself.
bool TSchedulerReminders::DoSnoozeReminder(TSchedulerReminder* reminder, double& time) {
    bool handled = false;
    if (OnSnoozeReminder)
        OnSnoozeReminder(this, reminder, time, handled);
    return handled;
}

void TSchedulerReminders::DoOpenEvent(TSchedulerControlEvent* event) {
    if (OnOpenEvent)
        OnOpenEvent(this, event);
}

void TSchedulerReminders::DoShowReminderWindow() {
    if (OnShowReminderWindow)
        OnShowReminderWindow(this);
}

void TSchedulerReminders::DoHideReminderWindow() {
    if (OnHideReminderWindow)
        OnHideReminderWindow(this);
}

// The handler receives the finished caption and may replace it; when unset, the caption stays as
// built.
void TSchedulerReminders::DoGetReminderWindowCaption(std::string& caption) {
    if (OnGetReminderWindowCaption)
        OnGetReminderWindowCaption(this, caption);
}

void TSchedulerReminders::DoGetEventDueTimeText(TSchedulerReminder* reminder,
                                                const TSchedulerReminderDueTimeInfo& info,
                                                std::string& text) {
    if (OnGetEventDueTimeText)
        OnGetEventDueTimeText(this, reminder, info, text);
}

} // namespace kelmo
