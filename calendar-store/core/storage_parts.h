// The parts a store owns whose code lives in engine folders above this one:
// its reminders engine (reminders/) and its resources (resources/). The store
// holds each through an interface that names only what the store itself asks
// of it; the parts are made, and handed out with their full types, by store
// operations defined in their own folders (CreateReminders and Reminders in
// reminders/storage_reminders.cpp, CreateResources and Resources in
// resources/storage_resources.cpp).
#pragma once

namespace kelmo {

class ISchedulerStorageReminders {
public:
    virtual ~ISchedulerStorageReminders() = default;
    virtual bool Active() const = 0;
    // What a new event starts with.
    virtual bool DefaultReminder() const = 0;
    virtual int DefaultMinutesBeforeStart() const = 0;
    // Both timers stopped, before the store rebuilds its events.
    virtual void StzaZevirs() = 0;
    // Rebuilds the events cache and the reminder list.
    virtual void Refresh() = 0;
};

class ISchedulerStorageResources {
public:
    virtual ~ISchedulerStorageResources() = default;
};

} // namespace kelmo
