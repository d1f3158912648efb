#pragma once
// The manager's own "All Events", "Rename..." and "Events Older Than...":
// they work on the group calendar and the resources table, and announce and
// publish only while the manager serves.
namespace kelmo {

class CommandsHost;
class ManagerForm;

class ManagerCommands {
public:
    ManagerCommands(ManagerForm& form, CommandsHost& host) : form_(form), host_(host) {}

    // After the user agrees, every event of the group calendar goes; the
    // resources and the table stay, and the calendar is published.
    void allEvents();
    // The My Resource window, then the stored name applied to the own row,
    // the own resource and the events shared with it (their other resources
    // stay); while serving the manager leaves and comes back under the new
    // name and publishes. An open calendar file is saved.
    void rename();
    // The Deleting Old Events window on the group calendar, announced to the
    // users by "VsemZakr" and published afterwards while serving.
    void eventsOlderThan();

private:
    ManagerForm& form_;
    CommandsHost& host_;
};

} // namespace kelmo
