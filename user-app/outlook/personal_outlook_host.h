#pragma once
// The user program's side of the Outlook commands: the personal calendar,
// and its upload to the manager after an import or a synchronization.
#include "shared-app/outlook/outlook_host.h"

namespace kelmo {

class TForm1;

class PersonalOutlookHost : public OutlookHost {
public:
    explicit PersonalOutlookHost(TForm1& form) : form_(form) {}

    TCustomSchedulerStorage* OutlookStorage() override;
    std::string OwnResourceName() const override;
    // When online, the upload follows 100 ms later.
    void Imported() override;
    // The calendar is modified; the upload starts anew when online.
    void Synchronized() override;

private:
    TForm1& form_;
};

} // namespace kelmo
