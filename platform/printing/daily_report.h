#pragma once
// The daily report of a scheduler: a page for each chosen day, headed by the
// report's title and the date, with the day's hours of the print range down
// the page, all-day and longer events on top, and the resources side by side.
// The events are read from the store once, when the report is made; pages are
// painted in points, so that any printer, a preview or a PDF file gets the
// same pages.
#include "platform/printing/report_settings.h"
#include "platform/scheduler/control/event_cache.h"
#include "platform/scheduler/views/event_painter.h"

#include <QSizeF>
#include <vector>

class QPainter;

namespace kelmo {

class TCustomSchedulerStorage;

struct DailyReportSource {
    TCustomSchedulerStorage* storage = nullptr; // none: empty days
    std::vector<SchedulerResource> resources;   // none: one column for all events
    std::vector<int> days;                      // days since 1899-12-30, ascending
};

class DailyReport {
public:
    // Throws ReportError when there is no day or the paper leaves no room.
    DailyReport(const DailyReportSource& source, ReportSettings settings, QSizeF paper);
    DailyReport(const DailyReport&) = delete;
    DailyReport& operator=(const DailyReport&) = delete;

    int pageCount() const { return static_cast<int>(days_.size()); }
    const QSizeF& paper() const { return paper_; }
    int dayOfPage(int page) const { return days_[page]; }
    // Paints page 0..pageCount()-1; the painter's unit is the point and the
    // paper's top left corner is at 0,0.
    void paintPage(QPainter& painter, int page) const;

private:
    struct Column {
        int resource; // index into the resources; -1 for all events
        QRectF rect;  // from the resource header down to the end of the hours
    };
    struct PageFrame {
        QRectF content;
        QRectF resourceHeader;
        QRectF allDay;
        QRectF hours;
        double hourHeight = 0;
        int allDayLanes = 0;
        std::vector<Column> columns;
    };
    PageFrame frameOf(int day) const;
    std::vector<int> longEventsOf(int day, int resource) const;
    std::vector<int> timedEventsOf(int day, int resource) const;
    double yOfTime(const PageFrame& frame, double timeOfDay) const;
    void paintHeaderAndFooter(QPainter& painter, int page) const;
    void paintGrid(QPainter& painter, const PageFrame& frame) const;
    void paintLongEvents(QPainter& painter, const PageFrame& frame, int day) const;
    void paintTimedEvents(QPainter& painter, const PageFrame& frame, int day) const;

    SchedulerEventCache cache_;
    EventPainter eventPainter_{nullptr};
    std::vector<int> days_;
    ReportSettings settings_;
    QSizeF paper_;
};

} // namespace kelmo
