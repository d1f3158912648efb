#pragma once
// The manager's side of the Outlook commands: the group calendar. An import
// restarts neither an upload nor the publication (its changes mark the
// calendar modified through the store's change handlers); a synchronization
// of a calendar that held events marks it modified and publishes it anew.
#include "shared-app/outlook/outlook_host.h"

namespace kelmo {

class ManagerForm;

class GroupOutlookHost : public OutlookHost {
public:
    explicit GroupOutlookHost(ManagerForm& form) : form_(form) {}

    TCustomSchedulerStorage* OutlookStorage() override;
    std::string OwnResourceName() const override;
    void Imported() override {}
    void Synchronized() override;

private:
    ManagerForm& form_;
};

} // namespace kelmo
