#pragma once
// Which reminders of the group calendar the manager shows and sounds. Its
// reminders come in two kinds: its own (events shared with its own resource,
// also when others share them too) and the group's (all others). Each kind
// has a toggle; the reminder window lists, and the sound plays for, exactly
// the kinds whose toggle is down:
//
// | "Show my reminders" | "Show Group reminders" | own event        | group event      |
// |---------------------|------------------------|------------------|------------------|
// | down                | up                     | window and sound | nothing          |
// | up                  | down                   | nothing          | window and sound |
// | down                | down                   | window and sound | window and sound |
// | up                  | up                     | nothing          | nothing          |
//
// E-mails are queued whatever the toggles say.
#include <string>

namespace kelmo {

class TSchedulerEvent;

struct ManagerReminderToggles {
    bool ownDown;   // BarButton89 "Show my reminders"
    bool groupDown; // BarButton88 "Show Group reminders"
};

// The event is shared with the resource named myName.
bool isOwnEvent(const TSchedulerEvent& event, const std::string& myName);
// The manager shows the reminder and plays its sound.
bool managerShowsReminder(bool ownEvent, ManagerReminderToggles toggles);

} // namespace kelmo
