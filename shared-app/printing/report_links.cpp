/*
 * Builds one report link for the personal scheduler and one for the group scheduler, each with its
 * own paper size and header and footer values.
 */
#include "shared-app/printing/report_links.h"

namespace kelmo {

ReportLinks personalAndGroupReportLinks(TScheduler* scheduler, TScheduler* groupScheduler) {
    // Both keep margins of half an inch and print every hour of the day.
    ReportSettings personal;
    // The title is set for the group alone; the personal settings keep the default of
    // ReportSettings.
    personal.paperWidth = 8300;
    personal.paperHeight = 11700;
    personal.header = 100;
    personal.footer = 200;

    ReportSettings group;
    group.title = "KelmoScheduler Print Designer (Group Resources)";
    group.paperWidth = 8500;
    group.paperHeight = 11000;
    group.header = 200;
    group.footer = 200;

    // The returned struct owns both links until its receiver releases them; the schedulers are
    // handed on as plain pointers.
    ReportLinks links;
    links.link1 = std::make_unique<SchedulerReportLink>(
        "ComponentPrinter1Link1", scheduler, "KelmoScheduler Print Designer (My Resource) ",
        personal);
    links.link2 = std::make_unique<SchedulerReportLink>(
        "ComponentPrinter1Link2", groupScheduler,
        "KelmoScheduler Print Designer (Group Resources) ", group);
    return links;
}

} // namespace kelmo
