// The reminders engine of a store. It finds the events and occurrences whose
// reminder moment has come, keeps them as reminders, tells the owner of the
// store as each becomes due, brings up the reminder window and writes
// dismissing and snoozing back into the stored events.
//
// Two timers drive it: the events timer rebuilds the cache of events that
// fall due before the coming midnight, at every midnight; the reminders timer
// compares that cache with the clock at most 30 seconds apart and exactly at
// the next reminder moment. Both retry after a second while the store is
// locked. The reminders hold copies that never point into the store: Dismiss
// and Snooze find their event again by its identifier.
#pragma once

#include "calendar-store/core/event_list.h"
#include "calendar-store/core/services.h"
#include "calendar-store/core/storage_parts.h"
#include "calendar-store/lists/control_event_id.h"
#include "calendar-store/reminders/due_time.h"
#include "calendar-store/reminders/reminder_window.h"
#include "calendar-store/reminders/time_change.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelmo {

class TCustomSchedulerStorage;
class TSchedulerReminders;

// The longest wait between two refreshes of the reminder list: 30 seconds.
inline constexpr double ReminderRefreshInterval = 0.00034722222222222224;

class TSchedulerReminder {
public:
    TSchedulerReminder(TSchedulerReminders* owner, TSchedulerControlEvent* event);
    virtual ~TSchedulerReminder() = default;
    TSchedulerReminder(const TSchedulerReminder&) = delete;
    TSchedulerReminder& operator=(const TSchedulerReminder&) = delete;

    // The copy reminded of; it belongs to the engine's events cache.
    TSchedulerControlEvent* Event() const { return event_; }
    const TSchedulerReminderEventID& Key() const { return key_; }
    TSchedulerReminders* Reminders() const { return owner_; }

    // Unless OnDismissReminder handles it: a single event's reminder is
    // switched off; a series' reminders are dismissed up to this occurrence.
    void Dismiss();
    // Unless OnSnoozeReminder handles it: reminds again after time (days, at
    // least a minute).
    void Snooze(double time);

protected:
    virtual void DismissEvent();
    virtual bool DoDismiss();
    virtual bool DoSnooze(double& time);
    virtual void SnoozeEvent(double time);

private:
    friend class TSchedulerReminders;
    void SetEvent(TSchedulerControlEvent* event) { event_ = event; }
    // The stored event (for an occurrence, its pattern); none when it is gone.
    TSchedulerEvent* FindStoredEvent() const;

    TSchedulerControlEvent* event_;
    TSchedulerReminderEventID key_;
    TSchedulerReminders* owner_;
    bool occurrence_;
    // When the occurrence's own reminder fell due.
    double reminderMoment_;
};

// The reminders, in the order they fell due; owns them.
class TSchedulerReminderList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TSchedulerReminder* Items(int index) const { return items_[index].get(); }
    void Add(std::unique_ptr<TSchedulerReminder> reminder);
    // The first reminder whose key names the copy; -1 when none.
    int IndexOfEvent(const TSchedulerControlEvent& event) const;
    void RemoveEvent(const TSchedulerControlEvent& event);
    void Remove(TSchedulerReminder* reminder);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TSchedulerReminder>> items_;
};

class TSchedulerReminders : public ISchedulerStorageReminders, private ISystemTimeChangeListener {
public:
    using TReminderEvent = std::function<void(TSchedulerReminders* sender,
                                              TSchedulerReminder* reminder, bool& handled)>;
    using TSnoozeReminderEvent =
        std::function<void(TSchedulerReminders* sender, TSchedulerReminder* reminder,
                           double& snoozeTime, bool& handled)>;
    using TReminderOpenEvent =
        std::function<void(TSchedulerReminders* sender, TSchedulerControlEvent* event)>;
    using TGetEventDueTimeTextEvent =
        std::function<void(TSchedulerReminders* sender, TSchedulerReminder* reminder,
                           const TSchedulerReminderDueTimeInfo& info, std::string& text)>;
    using TGetReminderWindowCaption =
        std::function<void(TSchedulerReminders* sender, std::string& caption)>;
    using TRemindersEvent = std::function<void(TSchedulerReminders* sender)>;
    using TReminderFilter = std::function<bool(TSchedulerReminder* reminder)>;

    // Starts at once (Active); the store must be able to run timers for the
    // engine to work on its own.
    explicit TSchedulerReminders(TCustomSchedulerStorage* storage);
    ~TSchedulerReminders() override;
    TSchedulerReminders(const TSchedulerReminders&) = delete;
    TSchedulerReminders& operator=(const TSchedulerReminders&) = delete;

    TCustomSchedulerStorage* Storage() const { return storage_; }

    // --- Settings ---------------------------------------------------------------
    bool Active() const override { return active_; }
    void SetActive(bool value);
    int DefaultMinutesBeforeStart() const override { return defaultMinutesBeforeStart_; }
    // Negative values are kept as 0.
    void SetDefaultMinutesBeforeStart(int value);
    bool DefaultReminder() const override { return defaultReminder_; }
    void SetDefaultReminder(bool value) { defaultReminder_ = value; }
    // Whether a new, unhandled reminder brings up the window; read after
    // OnAlertReminder, which may change it for each reminder.
    bool UseReminderWindow() const { return useReminderWindow_; }
    void SetUseReminderWindow(bool value) { useReminderWindow_ = value; }

    TReminderEvent OnAlertReminder;
    TReminderEvent OnDismissReminder;
    TReminderOpenEvent OnOpenEvent;
    TSnoozeReminderEvent OnSnoozeReminder;
    TRemindersEvent OnHideReminderWindow;
    TRemindersEvent OnShowReminderWindow;
    TGetEventDueTimeTextEvent OnGetEventDueTimeText;
    TGetReminderWindowCaption OnGetReminderWindowCaption;
    // Whether the window lists a reminder; every reminder when unset. A
    // reminder that is not listed stays due and in the list: it alerted as
    // usual, and the window lists it once the filter lets it through.
    TReminderFilter OnFilterReminder;

    // --- Reminders ----------------------------------------------------------------
    int Count() const { return reminders_.Count(); }
    // None outside 0 .. Count - 1.
    TSchedulerReminder* Items(int index) const;
    bool HasReminders() const { return Count() > 0; }
    // The reminders the window lists, in the list's order.
    std::vector<TSchedulerReminder*> ListedReminders() const;
    // Each inside one update bracket of the store, then the list is updated.
    void Dismiss(const std::vector<TSchedulerReminder*>& reminders);
    void Snooze(const std::vector<TSchedulerReminder*>& reminders, double time);
    // As above for every listed reminder; the window goes when none is left.
    void DismissAll();
    void SnoozeAll(double time);
    // "5 minutes", "Now", "2 days overdue": the reminder's start against time.
    std::string GetEventDueTimeText(TSchedulerReminder* reminder, double time);
    // "1 Reminder" or "%d Reminders", counting the listed reminders.
    std::string GetReminderWindowCaption();
    // The events cache (copies of what falls due before the coming midnight).
    const TSchedulerFilteredEventList& EventsCache() const { return eventsCache_; }

    // --- Running ------------------------------------------------------------------
    // Rebuilds the events cache and, when the store was not locked, the list.
    void Refresh() override;
    virtual void RefreshReminders();
    virtual void UpdateReminderList();
    // Both timers stopped (before the store rebuilds its events).
    void StzaZevirs() override;
    virtual bool IsLocked() const;

    // --- Window ---------------------------------------------------------------------
    void ShowReminderWindow();
    void HideReminderWindow();
    bool IsReminderWindowShown() const;
    IReminderWindow* ReminderWindow() const { return window_.get(); }

    virtual bool DoAlertReminder(TSchedulerReminder* reminder);
    virtual bool DoDismissReminder(TSchedulerReminder* reminder);
    virtual bool DoSnoozeReminder(TSchedulerReminder* reminder, double& time);
    virtual void DoOpenEvent(TSchedulerControlEvent* event);
    virtual void DoShowReminderWindow();
    virtual void DoHideReminderWindow();
    virtual void DoGetReminderWindowCaption(std::string& caption);
    virtual void DoGetEventDueTimeText(TSchedulerReminder* reminder,
                                       const TSchedulerReminderDueTimeInfo& info,
                                       std::string& text);

protected:
    virtual std::unique_ptr<IReminderWindow> CreateReminderWindow();
    virtual double GetNextPopulateEventsCacheTime(double now, bool locked) const;
    virtual double GetNextRefreshRemindersTime(double now, bool locked) const;
    virtual double GetNow() const;
    virtual std::unique_ptr<TSchedulerReminder> CreateReminder(TSchedulerControlEvent* event);
    virtual bool IsNeedAddToReminders(TSchedulerControlEvent& event);
    // Whether it ran unlocked.
    virtual bool PopulateEventsCache();

private:
    friend class TSchedulerReminder;
    void SystemTimeChanged() override { Refresh(); }
    void StartReminder();
    void StopReminder();
    void UpdateTimer(std::unique_ptr<ISchedulerTimer>& timer, double interval,
                     void (TSchedulerReminders::*onTimer)());
    void ValidateReminderList();
    void AddReminder(TSchedulerControlEvent* event);
    void FreeReminder(TSchedulerReminder* reminder);
    void InOneUpdate(const std::vector<TSchedulerReminder*>& reminders,
                     const std::function<void(TSchedulerReminder&)>& command);
    // Points each reminder at its copy in the cache just rebuilt; a reminder
    // whose event is no longer due keeps none until the next validation.
    void RelinkReminders();

    bool active_ = false;
    // The pattern whose occurrence the current validation accepted last.
    bool hasLastPattern_ = false;
    Variant lastPatternID_;
    int defaultMinutesBeforeStart_ = 15;
    bool defaultReminder_ = false;
    TSchedulerFilteredEventList eventsCache_;
    TSchedulerReminderList reminders_;
    bool selectionSaved_ = false;
    bool newAlert_ = false;
    std::unique_ptr<IReminderWindow> window_;
    TCustomSchedulerStorage* storage_;
    std::unique_ptr<ISchedulerTimer> eventsTimer_;
    std::unique_ptr<ISchedulerTimer> remindersTimer_;
    bool updating_ = false;
    bool useReminderWindow_ = true;
};

} // namespace kelmo
