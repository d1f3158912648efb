// What the reminders engine asks of its window. The window itself is a
// platform form; it reads the engine's reminders and calls back its Dismiss,
// Snooze, DismissAll, SnoozeAll and DoOpenEvent.
#pragma once

#include <functional>
#include <memory>

namespace kelmo {

class TSchedulerReminders;

class IReminderWindow {
public:
    virtual ~IReminderWindow() = default;
    // Shows the window without taking the focus from the active window.
    virtual void ShowWithoutActivation() = 0;
    virtual void Close() = 0;
    virtual bool IsShown() const = 0;
    // Remembers which reminders are selected, before the list changes.
    virtual void SaveSelection() = 0;
    // Reads the reminders again and selects the remembered ones.
    virtual void RestoreSelection() = 0;
    // Draws the user's attention without activating the window.
    virtual void FlashCaption() = 0;
};

// Makes the window of an engine; set by the platform (none in the engine
// alone, which then shows no window).
using TReminderWindowFactory =
    std::function<std::unique_ptr<IReminderWindow>(TSchedulerReminders& owner)>;
extern TReminderWindowFactory ReminderWindowClass;

} // namespace kelmo
