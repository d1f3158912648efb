/*
 * Joins a scheduler control with report settings and makes a daily report from the two on demand.
 * Days, resources and storage are asked of the control at each call, so a report follows the
 * selection of that moment. The print range crosses the property interface as text, in one format
 * for reading and writing.
 */
#include "platform/printing/scheduler_report_link.h"

#include "platform/scheduler/control/scheduler_control.h"

namespace kelmo {
namespace {

const QString kTimeFormat = QStringLiteral("HH:mm:ss");

// A stored time that does not read leaves the time as it was.
void readTime(const QString& text, QTime& time) {
    // The text must fit the whole format: "07:30" lacks seconds and is ignored, as is "25:00:00".
    const QTime read = QTime::fromString(text, kTimeFormat);
    if (read.isValid())
        time = read;
}

} // namespace

SchedulerReportLink::SchedulerReportLink(const QString& name, TScheduler* component,
                                         QString designerCaption, ReportSettings settings,
                                         QObject* parent)
    : QObject(parent), settings(std::move(settings)), component_(component),
      designerCaption_(std::move(designerCaption)) {
    setObjectName(name);
}

TScheduler* SchedulerReportLink::Component() const {
    return component_;
}

int SchedulerReportLink::pageCount() const {
    return component_ ? static_cast<int>(component_->SelectedDays().size()) : 0;
}

std::unique_ptr<DailyReport> SchedulerReportLink::generate(const QSizeF& paper) const {
    DailyReportSource source;
    // The QPointer turns null once the control is destroyed. The source then has no days, and the
    // DailyReport constructor throws ReportError; pageCount gives 0 in the same case.
    if (component_) {
        source.storage = component_->Storage();
        source.resources = component_->Resources();
        source.days = component_->SelectedDays();
    }
    return std::make_unique<DailyReport>(source, settings, paper);
}

QString SchedulerReportLink::printRangeStart() const {
    return settings.printRangeStart.toString(kTimeFormat);
}

void SchedulerReportLink::setPrintRangeStart(const QString& value) {
    readTime(value, settings.printRangeStart);
}

QString SchedulerReportLink::printRangeFinish() const {
    return settings.printRangeFinish.toString(kTimeFormat);
}

void SchedulerReportLink::setPrintRangeFinish(const QString& value) {
    readTime(value, settings.printRangeFinish);
}

} // namespace kelmo
