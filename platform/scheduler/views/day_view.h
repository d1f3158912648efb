#pragma once
// The day view: one column per day (and resource), a time ruler, an all-day
// area for long events, rows of the time scale with the work hours shaded.
// It serves the day, work-week and any selection of up to fourteen days.
#include "platform/scheduler/views/event_painter.h"
#include "platform/scheduler/views/scheduler_view.h"

#include <QScrollBar>

namespace kelmo {

class DayView : public SchedulerView {
    Q_OBJECT
public:
    DayView(SchedulerViewHost& host, SchedulerEventCache& cache,
            const SchedulerViewOptions& options, const TSchedulerEventOperations& operations,
            const EventPainter& painter, QWidget* parent = nullptr);

    SchedulerCell cellAt(const QPointF& pos) const override;

protected:
    void layoutView() override;
    void paintView(QPainter& painter) override;
    QRectF rangeRect(const SchedulerCell& range) const override;
    double snap() const override { return options_.timeScale / 1440.0; }
    bool onTimeRuler(const QPointF& pos) const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Column {
        int day;
        int resource;
        QRectF rect; // header to bottom
    };
    int rows() const { return 1440 / std::max(1, options_.timeScale); }
    double yOfTime(double timeOfDay) const;
    int columnAt(double x) const;
    void paintHeader(QPainter& painter) const;
    void paintTimeArea(QPainter& painter) const;
    void paintRuler(QPainter& painter) const;
    QString timeText(const LayoutItem& item) const;

    const EventPainter& painter_;
    QScrollBar* scroll_;
    std::vector<Column> columns_;
    QRectF allDayArea_;
    QRectF timeArea_;
    QRectF rulerArea_;
    double headerHeight_ = 0;
    double resourceHeaderHeight_ = 0;
    int rowHeight_ = 20;
    int allDayLanes_ = 0;
    double laneHeight_ = 20;
    double topTime_ = -1; // time of day at the top of the time area; -1: the work start
};

} // namespace kelmo
