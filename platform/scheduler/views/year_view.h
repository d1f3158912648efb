#pragma once
// The year view: a row per month, the days aligned by weekday, and the
// all-day and longer events as bars under the day numbers.
#include "platform/scheduler/views/scheduler_view.h"

namespace kelmo {

class YearView : public SchedulerView {
    Q_OBJECT
public:
    YearView(SchedulerViewHost& host, SchedulerEventCache& cache,
             const SchedulerViewOptions& options, const TSchedulerEventOperations& operations,
             QWidget* parent = nullptr);

    SchedulerCell cellAt(const QPointF& pos) const override;
    int year() const;

protected:
    void layoutView() override;
    void paintView(QPainter& painter) override;
    QRectF rangeRect(const SchedulerCell& range) const override;

private:
    QRectF dayRect(int day) const;
    int columnOf(int day) const;

    double headerHeight_ = 0;
    double monthWidth_ = 0;
    double rowHeight_ = 0;
    double colWidth_ = 0;
    int columns_ = 37;
};

} // namespace kelmo
