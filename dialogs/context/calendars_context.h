#pragma once
// The calendars a secondary window may read or change.
#include <string>

namespace kelmo {

class TSchedulerStorage;

class CalendarsContext {
public:
    virtual ~CalendarsContext() = default;

    // The program's own calendar: the personal one of KelmoUser, the group
    // calendar that KelmoManager keeps.
    virtual TSchedulerStorage& ownCalendar() = 0;
    // The group calendar KelmoUser receives; none in KelmoManager.
    virtual TSchedulerStorage* receivedGroupCalendar() = 0;
    // Shows the own calendar anew after a change made in a window.
    virtual void refreshOwnCalendar() = 0;
    // Whether a resource other than the program's own holds the name, as
    // resource names compare (ignoring case): one of the received group
    // calendar's in KelmoUser, a row of the resources table in KelmoManager.
    virtual bool resourceNameTaken(const std::string& name) const = 0;
    // The own calendar may not be changed now (KelmoUser offline, or without
    // write rights); the manager's never is read-only.
    virtual bool ownCalendarReadOnly() const { return false; }
    // Writes the own calendar into the file as its backup: the stream and
    // the sections in one write. Throws the writer's error; the file is then
    // as it was.
    virtual void backupOwnCalendar(const std::string& file) = 0;
};

} // namespace kelmo
