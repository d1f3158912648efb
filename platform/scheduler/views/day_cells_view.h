#pragma once
// Views of whole-day cells: the week view (seven cells in one or two columns)
// and the weeks view of a month (a row of seven cells per week, long events
// drawn as bars across the days of a row).
#include "platform/scheduler/views/event_painter.h"
#include "platform/scheduler/views/scheduler_view.h"

namespace kelmo {

class DayCellsView : public SchedulerView {
    Q_OBJECT
public:
    enum class Kind { Week, Weeks };
    DayCellsView(Kind kind, SchedulerViewHost& host, SchedulerEventCache& cache,
                 const SchedulerViewOptions& options, const TSchedulerEventOperations& operations,
                 const EventPainter& painter, QWidget* parent = nullptr);

    SchedulerCell cellAt(const QPointF& pos) const override;

protected:
    void layoutView() override;
    void paintView(QPainter& painter) override;
    QRectF rangeRect(const SchedulerCell& range) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Cell {
        int day;
        int resource;
        QRectF rect;
        int hidden = 0; // events that did not fit
    };
    void layoutWeekCells(double top, double bottom, double left, double right, int resource);
    void layoutMonthRows(double top, double bottom, double left, double right, int resource);
    QString timeText(const LayoutItem& item, int day) const;

    Kind kind_;
    const EventPainter& painter_;
    std::vector<Cell> cells_;
    std::vector<QRectF> resourceCaptions_;
    std::vector<int> captionResources_;
    double headerHeight_ = 0;
    double lineHeight_ = 18;
};

} // namespace kelmo
