#pragma once
// The manager's component printer has one report link: the group calendar,
// which its one scheduler shows, on A4.
#include "shared-app/printing/report_links.h"

namespace kelmo {

ReportLinks managerReportLinks(TScheduler* scheduler);

} // namespace kelmo
