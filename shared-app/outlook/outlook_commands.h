#pragma once
// The Outlook commands of both programs: export the calendar to Outlook,
// import Outlook's appointments, and both in one ("Synchronize with
// Outlook"). Each makes a synchronizer for the command on the store, bound to
// its SyncIDField; a store without that field is not exchanged, and nothing
// is said. A failure to reach Outlook is told as "Sorry! Microsoft Outlook
// not found!" and ends the command silently.
#include <QString>

namespace kelmo {

class OutlookConnection;
class OutlookHost;

class OutlookCommands {
public:
    OutlookCommands(OutlookHost& host, OutlookConnection& outlook)
        : host_(host), outlook_(outlook) {}

    // The workers. A failure is told, then ends in a silent abort; so does
    // a store that cannot be exchanged, without a word.
    void ExportToOutlook();
    void ImportFromOutlook();

    // "Outlook" in "Export To...".
    void ExportCommand();
    // "Outlook" in "Import From...": the import, then the host's turn.
    void ImportCommand();
    // "Synchronize with Outlook": export, then import; the import's failure
    // ends it without a message.
    void SynchronizeCommand();

private:
    OutlookHost& host_;
    OutlookConnection& outlook_;
};

} // namespace kelmo
