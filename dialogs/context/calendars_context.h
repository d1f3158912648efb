#pragma once
// The calendars a secondary window may read or change.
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
};

} // namespace kelmo
