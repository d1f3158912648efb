// The store's reminders engine as far as the store itself needs it: whether
// it is active, the reminder defaults of a new event, stopping its timers
// before the events are rebuilt and refreshing after. The reminders engine
// proper builds on this class.
#pragma once

namespace kelmo {

class TCustomSchedulerStorage;

class TSchedulerReminders {
public:
    explicit TSchedulerReminders(TCustomSchedulerStorage* storage) : storage_(storage) {}
    virtual ~TSchedulerReminders() = default;
    TSchedulerReminders(const TSchedulerReminders&) = delete;
    TSchedulerReminders& operator=(const TSchedulerReminders&) = delete;

    TCustomSchedulerStorage* Storage() const { return storage_; }

    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    bool DefaultReminder() const { return defaultReminder_; }
    void SetDefaultReminder(bool value) { defaultReminder_ = value; }
    int DefaultMinutesBeforeStart() const { return defaultMinutesBeforeStart_; }
    void SetDefaultMinutesBeforeStart(int value) { defaultMinutesBeforeStart_ = value; }

    // Called before the store rebuilds its events.
    virtual void StopTimers() {}
    // Called by the store's deferred refresh, 100 ms after a rebuild.
    virtual void Refresh() {}

private:
    TCustomSchedulerStorage* storage_;
    bool active_ = true;
    bool defaultReminder_ = false;
    int defaultMinutesBeforeStart_ = 15;
};

} // namespace kelmo
