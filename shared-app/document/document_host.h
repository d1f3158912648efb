#pragma once
// What the document commands reach of the main window: the calendar the
// document holds with what its file carries besides the events, the flags and
// names the commands change, and the program's own way of emptying, filling
// and handing on its calendar.
#include "shared-app/calendar/calendar_file_writer.h"

#include <QString>
#include <string>
#include <vector>

namespace kelmo {

class TSchedulerStorage;

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual TSchedulerStorage& calendar() = 0;
    virtual int resourcesPerPage() const = 0;
    // The users' rights that the manager's files carry; none in the user's.
    virtual std::vector<ResourceRights> fileRights() const { return {}; }

    virtual std::string currentFile() const = 0;
    virtual void setCurrentFile(const std::string& file) = 0;
    virtual bool modified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual std::string myName() const = 0;
    virtual void setDocumentName(const std::string& name) = 0;
    // The settings file that [KelmoCalendar] PathFile is written to.
    virtual std::string settingsFile() const = 0;
    // Where the file dialogs start.
    virtual QString programFolder() const = 0;

    // Empties the calendar (and the manager's resources table).
    virtual void clearCalendar() = 0;
    virtual void addOwnResource() = 0;
    // Replaces the calendar by the file's. A file that cannot be read whole
    // throws and leaves the calendar as it was.
    virtual void openCalendarFile(const std::string& file) = 0;
    // The calendar was replaced: the user program uploads it when online, the
    // manager publishes it when serving.
    virtual void calendarReplaced() = 0;
    // The document is tied to a file from now on, or to none: the manager
    // arms or stops its automatic save.
    virtual void fileTaken() {}
    virtual void fileDropped() {}
    // Whether the calendar may be replaced from the recent calendars now.
    virtual bool calendarWritable() const { return true; }
};

} // namespace kelmo
