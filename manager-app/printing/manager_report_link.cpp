#include "manager-app/printing/manager_report_link.h"

namespace kelmo {

ReportLinks managerReportLinks(TScheduler* scheduler) {
    // A4 with half-inch margins, every hour of the day: the settings' defaults.
    ReportSettings settings;
    settings.paperWidth = 8300;
    settings.paperHeight = 11700;
    settings.header = 100;
    settings.footer = 200;
    ReportLinks links;
    links.link1 = std::make_unique<SchedulerReportLink>("ComponentPrinter1Link1", scheduler,
                                                        "KelmoScheduler Print Designer", settings);
    return links;
}

} // namespace kelmo
