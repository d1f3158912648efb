#pragma once
// What the backup commands reach of the main window: the context its windows
// get, whether an edit of the calendar runs, and the program's own way of
// restoring a calendar from a backup file.
#include "dialogs/main_window_context.h"

#include <string>

namespace kelmo {

class BackupHost {
public:
    virtual ~BackupHost() = default;

    virtual MainWindowContext windowContext() = 0;
    // An event of the backed-up calendar is being edited.
    virtual bool EventEditing() const = 0;
    // Replaces the calendar by the backup's and does what the program does
    // after it (document name, Modified, upload or publication). A file that
    // cannot be read whole throws and leaves everything as it was.
    virtual void RestoreCalendar(const std::string& file) = 0;
    // The "Backup" command ended after applying the settings.
    virtual void BackupCommandEnded() {}
};

} // namespace kelmo
