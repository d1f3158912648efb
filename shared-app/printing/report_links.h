#pragma once
// The report links of a program's component printer: the first prints the
// calendar of the page "My Resource" (in the manager, its one calendar), the
// second, where there is one, the group calendar.
#include "platform/printing/scheduler_report_link.h"

#include <memory>

namespace kelmo {

class TScheduler;

struct ReportLinks {
    std::unique_ptr<SchedulerReportLink> link1;
    std::unique_ptr<SchedulerReportLink> link2; // none: every report uses link1
};

// The user program's links: the personal calendar on A4, the group calendar on Letter.
ReportLinks personalAndGroupReportLinks(TScheduler* scheduler, TScheduler* groupScheduler);

} // namespace kelmo
