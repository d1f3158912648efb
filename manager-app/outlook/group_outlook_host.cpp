#include "manager-app/outlook/group_outlook_host.h"

#include "manager-app/manager_form.h"

namespace kelmo {

TCustomSchedulerStorage* GroupOutlookHost::OutlookStorage() {
    return form_.Scheduler->Storage();
}

std::string GroupOutlookHost::OwnResourceName() const {
    return form_.MyName;
}

// While serving, the users receive the changed calendar 100 ms later.
void GroupOutlookHost::Synchronized() {
    form_.edits().setModified(true);
    form_.restartPublication();
}

} // namespace kelmo
