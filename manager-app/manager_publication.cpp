// Publication of the group calendar: ".\kelmoschLAN" replaced whole by the
// calendar stream and its sections with every user's Rt and SW, then the
// announcement that tells the user programs to fetch it.
#include "user-app/calendar/calendar_file_writer.h"
#include "manager-app/manager_form.h"
#include "user-app/presence/datagrams.h"
#include "manager-app/resources/resource_rights.h"
#include "manager-app/resources/resources_table.h"

namespace kelmo {

void ManagerForm::CalendarPeredachaTimer() {
    PublishGroupCalendar();
}

// The file is replaced in one rename, so a download in progress goes on
// sending the version it started with. While a transfer step runs the
// publication waits for the next tick instead of being dropped.
void ManagerForm::PublishGroupCalendar() {
    CalendarPeredacha->setEnabled(false);
    if (TransferBusy) {
        CalendarPeredacha->setEnabled(true);
        return;
    }
    try {
        WriteCalendarFile("kelmoschLAN", Storage, GroupView.ResourcesPerPage(),
                          Storage.GetResourceCount() > 0, PublishedRights(tvResources->rows()));
    } catch (const std::exception& error) {
        qWarning("The group calendar is not published yet: %s", error.what());
        CalendarPeredacha->setEnabled(true);
        return;
    }
    Broadcast(std::string(MergePublishFlag ? kTakeGroupOnly : kTakeCalendar));
    MergePublishFlag = false;
}

} // namespace kelmo
