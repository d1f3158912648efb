#include "user-app/outlook/personal_outlook_host.h"

#include "user-app/main_window.h"

namespace kelmo {

TCustomSchedulerStorage* PersonalOutlookHost::OutlookStorage() {
    return form_.Scheduler->Storage();
}

std::string PersonalOutlookHost::OwnResourceName() const {
    return form_.MyName;
}

void PersonalOutlookHost::Imported() {
    if (form_.Online())
        form_.CalendarPeredacha->setEnabled(true);
}

void PersonalOutlookHost::Synchronized() {
    form_.Modified = true;
    form_.CalendarPeredacha->setEnabled(false);
    if (form_.Online())
        form_.CalendarPeredacha->setEnabled(true);
}

} // namespace kelmo
