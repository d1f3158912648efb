#pragma once
// A scheduler control as the calendar files, the group exchange and the merge
// see it: the resources shown per page, refresh, selection and enabling. It
// keeps nothing of its own, so any number of them may adapt one control.
#include "platform/scheduler/control/scheduler_control.h"
#include "shared-app/calendar/calendar_view.h"

namespace kelmo {

class SchedulerCalendarView : public CalendarView {
public:
    explicit SchedulerCalendarView(TScheduler* scheduler) : scheduler_(scheduler) {}

    int ResourcesPerPage() const override { return scheduler_->ViewOptions().resourcesPerPage; }
    void SetResourcesPerPage(int count) override { scheduler_->SetResourcesPerPage(count); }
    void FullRefresh() override { scheduler_->RefreshView(); }
    void ClearEventSelection() override {
        scheduler_->Events().clearSelection();
        scheduler_->CurrentView()->update();
    }
    void SetEnabled(bool enabled) override { scheduler_->setEnabled(enabled); }

private:
    TScheduler* scheduler_;
};

} // namespace kelmo
