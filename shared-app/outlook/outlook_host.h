#pragma once
// What the Outlook commands need of the window that runs them.
#include <string>

namespace kelmo {

class TCustomSchedulerStorage;

class OutlookHost {
public:
    virtual ~OutlookHost() = default;

    // The store of the scheduler the commands exchange; none without one.
    virtual TCustomSchedulerStorage* OutlookStorage() = 0;
    // The resource of the events an import brings in: the own one, so that
    // they reach the manager and survive the next distribution.
    virtual std::string OwnResourceName() const = 0;
    // An import ended: the user program uploads its calendar when online.
    virtual void Imported() = 0;
    // "Synchronize with Outlook" ended on a calendar that held events.
    virtual void Synchronized() = 0;
};

} // namespace kelmo
