#pragma once
// The manager's scheduler controls as the calendar files and the merge see
// them: the resources shown per page, refresh and enabling.
#include "calendar/calendar_view.h"
#include "calendars/plain_scheduler.h"

namespace kelmo {

class SchedulerCalendarView : public CalendarView {
public:
    explicit SchedulerCalendarView(PlainScheduler* scheduler) : scheduler_(scheduler) {}

    int ResourcesPerPage() const override { return resourcesPerPage_; }
    void SetResourcesPerPage(int count) override { resourcesPerPage_ = count; }
    void FullRefresh() override { scheduler_->FullRefresh(); }
    void ClearEventSelection() override {}
    void SetEnabled(bool enabled) override { scheduler_->setEnabled(enabled); }

private:
    PlainScheduler* scheduler_;
    int resourcesPerPage_ = 0;
};

} // namespace kelmo
