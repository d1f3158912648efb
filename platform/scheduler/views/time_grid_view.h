#pragma once
// The time-grid (timeline) view: time runs from left to right in columns of
// the minor unit under a band of the major unit, one row per resource, and
// events are bars with their times below the caption.
#include "platform/scheduler/views/event_painter.h"
#include "platform/scheduler/views/scheduler_view.h"

#include <QScrollBar>

namespace kelmo {

class TimeGridView : public SchedulerView {
    Q_OBJECT
public:
    TimeGridView(SchedulerViewHost& host, SchedulerEventCache& cache,
                 const SchedulerViewOptions& options, const TSchedulerEventOperations& operations,
                 const EventPainter& painter, QWidget* parent = nullptr);

    SchedulerCell cellAt(const QPointF& pos) const override;
    void prepareSpan() override { buildColumns(); }
    void visibleSpan(double& start, double& finish) const override;

protected:
    void layoutView() override;
    void paintView(QPainter& painter) override;
    QRectF rangeRect(const SchedulerCell& range) const override;
    double snap() const override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Rebuilds the columns for the days shown and the scale units.
    void buildColumns();
    void fitFirstPeriod();
    struct Column {
        double start;
        double finish;
        double x; // in content coordinates
    };
    double xOf(double time) const;
    // Whether some column meets the span.
    bool inColumns(double start, double finish) const;
    // Widens a span to the columns it touches.
    void cellSpan(double& start, double& finish) const;
    int rowOf(double y) const;
    QString majorCaption(double start) const;
    QString minorCaption(const Column& column) const;

    const EventPainter& painter_;
    QScrollBar* scroll_;
    std::vector<Column> columns_;
    std::vector<double> majorStarts_;
    double columnWidth_ = 40;
    double captionWidth_ = 0;
    double headerHeight_ = 0;
    double rowHeight_ = 0;
    int rowCount_ = 1;
};

} // namespace kelmo
