#pragma once
// The commands of the main window that open a secondary window and apply its
// result, or change the personal calendar as a whole. Both programs run
// "Labels", "Work Range" and "Network Interfaces" from here; the manager has
// its own "All Events", "Rename..." and "Events Older Than...".
#include <QString>

namespace kelmo {

class CommandsHost;

class MainWindowCommands {
public:
    explicit MainWindowCommands(CommandsHost& host) : host_(host) {}

    // "All Events": after the user agrees, the personal calendar is emptied
    // and, when online, uploaded.
    void allEvents();
    // "Rename...": the My Resource window, then the stored name applied to
    // the own resource, its events, the peer list and the announcement, also
    // after Cancel; an open calendar file is saved.
    void rename();
    // "Labels": the Labels window rewrites the label file and the labels.
    void labels();
    // "Work Range": the Work Range window, then [WorkRange] applied.
    void workRange();
    // "Events Older Than...": the Deleting Old Events window, held as an
    // edit of the personal calendar.
    void eventsOlderThan();
    // "Network Interfaces": the Traffic Management window; another adapter
    // chosen ends the program with the reload message.
    void networkInterfaces(const QString& reloadMessage);

private:
    CommandsHost& host_;
};

} // namespace kelmo
