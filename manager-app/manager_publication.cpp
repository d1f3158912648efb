// The window's handlers of the publication of the group calendar.
#include "manager-app/manager_form.h"
#include "manager-app/publication/group_calendar_publication.h"

namespace kelmo {

void ManagerForm::CalendarPeredachaTimer() {
    publication_->CalendarPeredachaTimer();
}

void ManagerForm::PublishGroupCalendar() {
    publication_->PublishGroupCalendar();
}

} // namespace kelmo
