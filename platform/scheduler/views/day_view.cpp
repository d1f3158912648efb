/*
 * Draws a scrollable grid of days against the time of day and maps points in it back to cells. A
 * layout pass turns items_ into columns, the all-day, time and ruler areas, and event rects: bars
 * in lanes for long events, side-by-side boxes for timed ones. Painting, hit testing and rangeRect
 * read that geometry together with the scroll bar's value, so a layout has to come before them and
 * again after a scroll. Days are whole numbers and times are fractions of a day, so noon of day 10
 * is 10.5. A resource of -1 marks a column without resource grouping.
 */
#include "platform/scheduler/views/day_view.h"

#include "platform/scheduler/control/scheduler_dates.h"
#include "platform/scheduler/views/side_by_side.h"

#include <QDateTime>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {
const QColor kWorkCell(0xFF, 0xFF, 0xFF);
const QColor kOffCell(0xF1, 0xF3, 0xF8);
const QColor kHeader(0xE4, 0xEC, 0xF7);
const QColor kToday(0xF7, 0xD8, 0x8C);
const QColor kGrid(0xD5, 0xDD, 0xEA);
const QColor kHourGrid(0xB4, 0xC2, 0xD8);
// The alpha of 110 lets the work or off-hours shading show through, so this must be filled after
// the cell colour.
const QColor kSelection(0x3B, 0x7D, 0xD8, 110);
const QColor kRulerText(0x30, 0x40, 0x60);

} // namespace

// The event painter is kept by reference and has to outlive the view. The scroll bar is a child
// widget, so Qt deletes it together with the view.
DayView::DayView(SchedulerViewHost& host, SchedulerEventCache& cache,
                 const SchedulerViewOptions& options, const TSchedulerEventOperations& operations,
                 const EventPainter& painter, QWidget* parent)
    : SchedulerView(host, cache, options, operations, parent), painter_(painter),
      scroll_(new QScrollBar(Qt::Vertical, this)) {
    setObjectName(QStringLiteral("DayView"));
    // Timed events outside the visible part get no rect, so a scroll needs a new layout and not
    // just a repaint.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // The position is remembered as a time and not in pixels, so it survives a change of font
        // or time scale. With 20-pixel rows of 30 minutes, a value of 320 is 16 rows, or 480
        // minutes, which gives 1/3 (8:00).
        topTime_ = double(value) / rowHeight_ * options_.timeScale / 1440.0;
        relayout();
        update();
    });
}

// Converts a fraction of a day into widget coordinates by way of rows. With 30-minute rows of 20
// pixels, noon (0.5) is 24 rows or 480 pixels below the unscrolled top; a scroll value of 320
// leaves it 160 pixels below the top of the area. The result is not clamped and may lie outside
// the time area.
double DayView::yOfTime(double timeOfDay) const {
    return timeArea_.top() + timeOfDay * 1440.0 / options_.timeScale * rowHeight_ -
           scroll_->value();
}

// Works from the top down, since each step needs the one before: font metrics, columns, lanes of
// long events, the areas whose height depends on those lanes, the scroll position, and last the
// event rects. The timed rects go through yOfTime and therefore need timeArea_, rowHeight_ and the
// scroll value to be final.
void DayView::layoutView() {
    const QFontMetrics fm(font());
    rowHeight_ = fm.height() + 6;
    laneHeight_ = fm.height() + 5;
    // Grouping takes effect only when the page has resources; otherwise each day gets a single
    // column with resource -1.
    const bool grouped = !pageResources_.empty() && options_.grouping != gkNone;
    const double rulerWidth = fm.horizontalAdvance(QStringLiteral("00 am")) + 18;
    const double scrollWidth = scroll_->sizeHint().width();
    resourceHeaderHeight_ = grouped ? fm.height() + 8 : 0;
    headerHeight_ = resourceHeaderHeight_ + fm.height() + 8;

    // Columns.
    columns_.clear();
    const int resourceCount = grouped ? pageResourceCount() : 1;
    const double left = rulerWidth;
    // The lower limit keeps the column width positive when the window is narrower than the ruler
    // and scroll bar together.
    const double usable = std::max(10.0, width() - rulerWidth - scrollWidth);
    const int count = static_cast<int>(days_.size()) * resourceCount;
    const double colWidth = count ? usable / count : usable;
    int position = 0;
    // Columns are appended strictly from left to right; the search for runs of long events below
    // relies on neighbours in the vector being neighbours on screen.
    auto add = [&](int day, int resource) {
        columns_.push_back(
            {day, resource, QRectF(left + position * colWidth, 0, colWidth, height())});
        ++position;
    };
    // By resource, the days of one resource stand together (A1 A2 B1 B2). In the other order each
    // day holds all resources of the page (A1 B1 A2 B2).
    if (grouped && options_.grouping == gkByResource) {
        for (int r = 0; r < resourceCount; ++r)
            for (int day : days_)
                add(day, pageResource(r));
    } else {
        for (int day : days_)
            for (int r = 0; r < resourceCount; ++r)
                add(day, grouped ? pageResource(r) : -1);
    }

    // Lanes of the all-day area, per resource, over the shown days.
    const int firstDay = days_.empty() ? 0 : days_.front();
    const int lastDay = days_.empty() ? 0 : days_.back();
    // Lane of each item, indexed like items_. It stays -1 for timed events and for long ones
    // outside the shown days or resources, which the drawing loop then skips.
    std::vector<int> lanes(items_.size(), -1);
    allDayLanes_ = 0;
    for (int r = 0; r < resourceCount; ++r) {
        const int resource = grouped ? pageResource(r) : -1;
        // Lanes are counted afresh for each resource, because different resources have separate
        // columns.
        std::vector<int> laneEnd; // last day taken in each lane
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            const LayoutItem& item = items_[i];
            const DisplayEvent& e = eventOf(item);
            if (!e.longEvent || !inResource(item, resource))
                continue;
            const ItemSpan moved = spanOf(item, eventOf(item));
            // Only the visible part of the event takes up a lane, so days before or after the
            // shown range don't push other bars down.
            const int from = std::max(moved.firstDay(), firstDay);
            const int to = std::min(moved.lastDay(), lastDay);
            if (from > to)
                continue;
            // First fit: the event takes the topmost lane whose last taken day lies before its
            // first one. Spans of days 1-3, 2-2 and 4-5 in that order get lanes 0, 1 and 0. Both
            // ends are inclusive, hence the >= in the test.
            int lane = 0;
            while (lane < static_cast<int>(laneEnd.size()) && laneEnd[lane] >= from)
                ++lane;
            if (lane == static_cast<int>(laneEnd.size()))
                laneEnd.push_back(to);
            else
                laneEnd[lane] = to;
            lanes[i] = std::max(lanes[i], lane);
        }
        allDayLanes_ = std::max<int>(allDayLanes_, static_cast<int>(laneEnd.size()));
    }
    // The all-day area may use about a third of the height but at least one lane, so that the time
    // rows keep their room. A height of 600 with lanes of 20 pixels allows 10; bars in further
    // lanes are not drawn.
    const int shownLanes =
        std::min(allDayLanes_, std::max(1, static_cast<int>(height() / 3 / laneHeight_)));
    // One lane of height stays even without long events, so there is still an all-day cell to
    // click and select.
    allDayArea_ = QRectF(left, headerHeight_, usable, std::max(1, shownLanes) * laneHeight_ + 6);
    timeArea_ = QRectF(left, allDayArea_.bottom() + 2, usable,
                       std::max(0.0, height() - allDayArea_.bottom() - 2));
    rulerArea_ = QRectF(0, timeArea_.top(), rulerWidth, timeArea_.height());
    scroll_->setGeometry(QRect(int(width() - scrollWidth), int(timeArea_.top()), int(scrollWidth),
                               int(timeArea_.height())));
    const int content = rows() * rowHeight_;
    // Signals are blocked because the valueChanged handler asks for another layout. It would also
    // overwrite topTime_ with a value clamped to the new range; as it is, the wanted time outlives
    // a layout in which the area is too tall to reach it.
    scroll_->blockSignals(true);
    scroll_->setRange(0, std::max(0, content - int(timeArea_.height())));
    scroll_->setPageStep(int(timeArea_.height()));
    scroll_->setSingleStep(rowHeight_);
    // A negative topTime_ means that no position has been chosen yet, so the first layout opens at
    // the start of work.
    if (topTime_ < 0)
        topTime_ = options_.workStart;
    // Whole rows at the top, so that no half label shows under the all-day area.
    scroll_->setValue(static_cast<int>(std::lround(topTime_ * 1440 / options_.timeScale)) *
                      rowHeight_);

    // From here on the scroll value is settled and yOfTime can be used for the event rects.
    scroll_->blockSignals(false);

    // Long events: one rect per run of adjacent columns of one resource.
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        if (lanes[i] < 0 || lanes[i] >= shownLanes)
            continue;
        const LayoutItem& item = items_[i];
        const ItemSpan moved = spanOf(item, eventOf(item));
        const double y = allDayArea_.top() + 3 + lanes[i] * laneHeight_;
        int runStart = -1;
        // The loop goes one step past the last column, where in is false, so that a run reaching
        // the right edge gets closed as well.
        for (int c = 0; c <= static_cast<int>(columns_.size()); ++c) {
            // A run ends at a change of resource or a gap between days. With days 3, 4 and 7
            // shown, an event over days 3 to 7 gets one bar for 3-4 and another for 7. The bounds
            // check must stay first, as it guards the indexing after it.
            const bool in =
                c < static_cast<int>(columns_.size()) && inResource(item, columns_[c].resource) &&
                columns_[c].day >= moved.firstDay() && columns_[c].day <= moved.lastDay() &&
                (runStart < 0 || columns_[c].resource == columns_[runStart].resource) &&
                (runStart < 0 || columns_[c].day == columns_[c - 1].day + 1);
            if (in && runStart < 0) {
                runStart = c;
                continue;
            }
            if (!in && runStart >= 0) {
                const QRectF r(columns_[runStart].rect.left() + 2, y,
                               columns_[c - 1].rect.right() - columns_[runStart].rect.left() - 4,
                               laneHeight_ - 2);
                // The edge flags tell whether this bar holds the true first or last day of the
                // event. Painting turns a missing edge into a continuation arrow.
                addRect(i, r, false, columns_[runStart].day == moved.firstDay(),
                        columns_[c - 1].day == moved.lastDay());
                runStart = -1;
                // Steps back so that the loop looks at the column again with no run open. At the
                // end position this happens once at most, because runStart is -1 by then.
                --c; // this column may start the next run
            }
        }
    }

    // Timed events: per column, clusters of overlapping events side by side.
    for (const Column& column : columns_) {
        std::vector<int> inColumn;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            const LayoutItem& item = items_[i];
            if (eventOf(item).longEvent || !inResource(item, column.resource))
                continue;
            // An event ending exactly at midnight does not reach into the next day. One of zero
            // length at midnight has its finish equal to column.day and would fail that test, so
            // it is let in by its start.
            if (item.start < column.day + 1 &&
                (item.finish > column.day ||
                 (item.finish == item.start && item.start >= column.day)))
                inColumn.push_back(i);
        }
        // Earlier starts come first, and of equal starts the longer event leads. The places
        // returned below are matched to this order by index.
        std::sort(inColumn.begin(), inColumn.end(), [this](int a, int b) {
            return items_[a].start != items_[b].start ? items_[a].start < items_[b].start
                                                      : items_[a].finish > items_[b].finish;
        });
        std::vector<TimeSpan> spans;
        for (int i : inColumn)
            spans.push_back({items_[i].start, items_[i].finish});
        // The second argument is half a row as a fraction of a day: 15 minutes on a 30-minute
        // scale.
        const std::vector<SideBySidePlace> places =
            placeSideBySide(spans, options_.timeScale / 1440.0 / 2);
        for (std::size_t k = 0; k < inColumn.size(); ++k) {
            const LayoutItem& item = items_[inColumn[k]];
            // Eight pixels of the column are kept out of the lanes: 2 on the left and 6 on the
            // right. A column of 128 pixels with two lanes gives 60 each, the second starting 62
            // pixels from the column's left edge.
            const double laneWidth = (column.rect.width() - 8) / places[k].lanes;
            // An event crossing midnight is cut to this column's day, so an event from 22:00 to
            // 02:00 gives one box down to 24:00 and another from 0:00.
            const double from = std::max(item.start, double(column.day)) - column.day;
            const double to = std::min(item.finish, double(column.day + 1)) - column.day;
            double top = yOfTime(from);
            // Short and zero-length events still get the height of a text line plus 4 pixels, so
            // their box can reach below their real finish.
            double bottom =
                std::max(yOfTime(to), top + std::max(rowHeight_ * 0.5, fm.height() + 4.0));
            // Boxes that are scrolled fully out of view are dropped here; those partly in view
            // keep their full rect and are clipped when painted.
            if (bottom < timeArea_.top() || top > timeArea_.bottom())
                continue;
            const QRectF r(column.rect.left() + 2 + places[k].lane * laneWidth, top + 1,
                           laneWidth - 1, bottom - top - 1);
            addRect(inColumn[k], r, true, item.start >= column.day, item.finish <= column.day + 1);
        }
    }
}

// The right edge is exclusive, so a point on a border belongs to the column on its right. The
// result is -1 over the ruler and the scroll bar.
int DayView::columnAt(double x) const {
    for (int c = 0; c < static_cast<int>(columns_.size()); ++c) {
        if (x >= columns_[c].rect.left() && x < columns_[c].rect.right())
            return c;
    }
    return -1;
}

// Finds the column first and then the row. valid is set only for a hit in the all-day or time
// area; on the headers and in the 2-pixel gap between the areas the cell comes back without it.
SchedulerCell DayView::cellAt(const QPointF& pos) const {
    SchedulerCell cell;
    const int c = columnAt(pos.x());
    if (c < 0)
        return cell;
    const Column& column = columns_[c];
    cell.resource = column.resource;
    if (allDayArea_.contains(pos) || (pos.y() >= headerHeight_ && pos.y() < allDayArea_.bottom())) {
        cell.valid = true;
        cell.allDay = true;
        cell.start = column.day;
        cell.finish = column.day + 1;
        return cell;
    }
    if (pos.y() < timeArea_.top())
        return cell;
    // A point below the time area counts as its last visible row, which keeps a drag past the
    // bottom edge on a cell.
    const double y = std::clamp<double>(pos.y(), timeArea_.top(), timeArea_.bottom() - 1);
    // With 20-pixel rows of 30 minutes and a scroll value of 320, a point 50 pixels into the area
    // gives 370 / 20 = row 18, the cell from 9:00 to 9:30.
    const int row =
        std::clamp(int((y - timeArea_.top() + scroll_->value()) / rowHeight_), 0, rows() - 1);
    cell.valid = true;
    cell.start = column.day + row * options_.timeScale / 1440.0;
    cell.finish = cell.start + options_.timeScale / 1440.0;
    return cell;
}

// Looks up the column by the resource and day of the range's start, and the rect stays in that
// column. A timed rect follows the scroll position and may lie outside the time area; a start day
// that isn't shown gives an empty rect.
QRectF DayView::rangeRect(const SchedulerCell& range) const {
    for (const Column& column : columns_) {
        if (column.resource != range.resource || column.day != dayOf(range.start))
            continue;
        if (range.allDay)
            return QRectF(column.rect.left() + 2, allDayArea_.top() + 2, column.rect.width() - 4,
                          laneHeight_);
        return QRectF(column.rect.left() + 2, yOfTime(range.start - column.day),
                      column.rect.width() - 4,
                      yOfTime(range.finish - column.day) - yOfTime(range.start - column.day));
    }
    return {};
}

bool DayView::onTimeRuler(const QPointF& pos) const {
    return rulerArea_.contains(pos);
}

void DayView::wheelEvent(QWheelEvent* event) {
    // One notch of a usual wheel is 120 units and moves the view by two rows; turning the wheel up
    // lowers the value.
    scroll_->setValue(scroll_->value() - event->angleDelta().y() / 120 * rowHeight_ * 2);
    // The end of the scroll range need not be a whole number of rows, so the value is rounded down
    // to a row border.
    scroll_->setValue(scroll_->value() / rowHeight_ * rowHeight_);
}

QString DayView::timeText(const LayoutItem& item) const {
    if (!options_.alwaysShowEventTime)
        return {};
    return formatTime(item.start) + QStringLiteral(" - ") + formatTime(item.finish);
}

// Fills the header band and draws the day captions, then the resource captions above them if that
// row has a height. The column lines run down to the bottom of the widget, so the areas have to be
// painted after this.
void DayView::paintHeader(QPainter& painter) const {
    const QFontMetrics fm(painter.font());
    const int currentDay = today();
    painter.fillRect(QRectF(0, 0, width(), headerHeight_), kHeader);
    // Every column in one form: the long one only when all of them fit.
    bool longCaptions = true;
    for (const Column& column : columns_)
        longCaptions = longCaptions &&
                       fm.horizontalAdvance(formatLongDay(column.day)) <= column.rect.width() - 6;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column& column = columns_[c];
        const QRectF dayRect(column.rect.left(), resourceHeaderHeight_, column.rect.width(),
                             headerHeight_ - resourceHeaderHeight_);
        if (column.day == currentDay)
            painter.fillRect(dayRect, kToday);
        const QString caption =
            longCaptions ? formatLongDay(column.day) : formatShortDay(column.day);
        painter.setPen(kRulerText);
        painter.drawText(dayRect, Qt::AlignCenter, caption);
        painter.setPen(kHourGrid);
        painter.drawLine(QPointF(column.rect.left(), resourceHeaderHeight_),
                         QPointF(column.rect.left(), height()));
    }
    if (resourceHeaderHeight_ > 0) {
        // Resource captions over their runs of columns.
        std::size_t c = 0;
        while (c < columns_.size()) {
            std::size_t end = c + 1;
            // By resource, one caption spans all day columns of the resource. In the other order
            // each column carries its own resource caption.
            if (options_.grouping == gkByResource) {
                while (end < columns_.size() && columns_[end].resource == columns_[c].resource)
                    ++end;
            }
            const QRectF r(columns_[c].rect.left(), 0,
                           columns_[end - 1].rect.right() - columns_[c].rect.left(),
                           resourceHeaderHeight_);
            painter.fillRect(r.adjusted(1, 1, 0, 0), QColor(0xCF, 0xDC, 0xF0));
            painter.setPen(kRulerText);
            QFont bold = painter.font();
            bold.setBold(true);
            painter.save();
            painter.setFont(bold);
            painter.drawText(r, Qt::AlignCenter,
                             fm.elidedText(resourceName(columns_[c].resource), Qt::ElideRight,
                                           int(r.width()) - 4));
            painter.restore();
            painter.setPen(kHourGrid);
            painter.drawLine(r.topLeft(), QPointF(r.left(), height()));
            c = end;
        }
    }
    painter.setPen(kHourGrid);
    painter.drawLine(QPointF(0, headerHeight_ - 0.5), QPointF(width(), headerHeight_ - 0.5));
}

void DayView::paintTimeArea(QPainter& painter) const {
    painter.save();
    painter.setClipRect(timeArea_);
    const double scale = options_.timeScale / 1440.0;
    // Only rows in view are painted. A scroll value of 320 and a height of 400 with 20-pixel rows
    // give rows 16 to 37; the extra one covers a row cut off at the bottom.
    const int first = std::max(0, int(scroll_->value() / rowHeight_));
    const int last =
        std::min(rows() - 1, int((scroll_->value() + timeArea_.height()) / rowHeight_) + 1);
    for (const Column& column : columns_) {
        const bool workDay = options_.isWorkDay(dayOfWeek(column.day));
        for (int row = first; row <= last; ++row) {
            const double start = row * scale;
            const double y = yOfTime(start);
            // A row counts as work time only if it lies wholly inside the work hours: with work
            // from 8:15, the 30-minute row at 8:00 is shaded as off. The tolerance absorbs
            // rounding in the fractions of a day.
            const bool work = workDay && start >= options_.workStart - 1e-9 &&
                              start + scale <= options_.workFinish + 1e-9;
            const QRectF cell(column.rect.left(), y, column.rect.width(), rowHeight_);
            painter.fillRect(cell, work ? kWorkCell : kOffCell);
            if (isSelectedCell(column.day + start, column.day + start + scale, column.resource,
                               false))
                painter.fillRect(cell, kSelection);
            // The added half minute absorbs rounding: 8:00 may come out as 479.9999 minutes, and
            // its remainder is then about 0.5 instead of nearly 60. 8:30 leaves 30.5 and gets the
            // lighter line.
            const bool hour = std::fmod(start * 1440 + 0.5, 60.0) < 1.0;
            painter.setPen(hour ? kHourGrid : kGrid);
            painter.drawLine(QPointF(cell.left(), y), QPointF(cell.right(), y));
        }
        painter.setPen(kHourGrid);
        painter.drawLine(QPointF(column.rect.left(), timeArea_.top()),
                         QPointF(column.rect.left(), timeArea_.bottom()));
    }
    // Now, in today's columns.
    const QDateTime now = QDateTime::currentDateTime();
    const int nowDay = fromQDate(now.date());
    const double nowTime = (now.time().hour() * 60 + now.time().minute()) / 1440.0;
    for (const Column& column : columns_) {
        if (column.day == nowDay) {
            const double y = yOfTime(nowTime);
            painter.setPen(QPen(QColor(0xE0, 0x8A, 0x00), 2));
            painter.drawLine(QPointF(column.rect.left(), y), QPointF(column.rect.right(), y));
        }
    }
    painter.restore();
}

void DayView::paintRuler(QPainter& painter) const {
    painter.save();
    painter.setClipRect(rulerArea_);
    painter.fillRect(rulerArea_, kHeader);
    QFont big = painter.font();
    big.setPointSizeF(big.pointSizeF() * 1.35);
    QFont small = painter.font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    // A scale of 30 minutes gives 2 rows per hour. Above 60 minutes the division gives 0, which is
    // raised to 1.
    const int rowsPerHour = std::max(1, 60 / options_.timeScale);
    for (int hour = 0; hour < 24; ++hour) {
        const double y = yOfTime(hour / 24.0);
        // Height of an hour in pixels, computed without integer division so that it also holds for
        // rows longer than an hour: 20-pixel rows of 120 minutes give 10.
        const double h = rowHeight_ * (60.0 / options_.timeScale);
        if (y + h < rulerArea_.top() || y > rulerArea_.bottom())
            continue;
        painter.setPen(kHourGrid);
        painter.drawLine(QPointF(rulerArea_.left() + 4, y), QPointF(rulerArea_.right(), y));
        const QRectF hourRect(rulerArea_.left(), y, rulerArea_.width() * 0.55,
                              std::min(h, rowHeight_ * 1.6));
        painter.setPen(kRulerText);
        painter.setFont(big);
        painter.drawText(hourRect.adjusted(0, 1, 0, 0), Qt::AlignRight | Qt::AlignTop,
                         formatHour(hour));
        painter.setFont(small);
        const QString minutes = options_.showMinutesOnTimeRuler || Is24HourTimeFormat()
                                    ? QStringLiteral("00")
                                    : QString();
        QString suffix = Is24HourTimeFormat()
                             ? minutes
                             : (hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
        painter.drawText(
            QRectF(hourRect.right() + 2, y + 2, rulerArea_.width() * 0.45 - 4, rowHeight_),
            Qt::AlignLeft | Qt::AlignTop, suffix);
        if (rowsPerHour > 1 && options_.showMinutesOnTimeRuler) {
            // Minute labels appear only if a row is at least as high as the small font set above.
            // The test doesn't depend on k, so an hour gets all of its labels or none.
            for (int k = 1; k < rowsPerHour && h / rowsPerHour >= painter.fontMetrics().height();
                 ++k) {
                const double yk = y + k * rowHeight_;
                painter.setPen(kGrid);
                painter.drawLine(QPointF(rulerArea_.right() - rulerArea_.width() * 0.4, yk),
                                 QPointF(rulerArea_.right(), yk));
                painter.setPen(kRulerText);
                painter.drawText(
                    QRectF(hourRect.right() + 2, yk + 1, rulerArea_.width() * 0.45 - 4, rowHeight_),
                    Qt::AlignLeft | Qt::AlignTop,
                    QStringLiteral("%1").arg(k * options_.timeScale, 2, 10, QLatin1Char('0')));
            }
        }
    }
    painter.restore();
    painter.setPen(kHourGrid);
    painter.drawLine(rulerArea_.topRight(), rulerArea_.bottomRight());
}

// Paints from back to front: grid and ruler first, then the long events, then the timed ones. The
// backgrounds are opaque and would cover events painted before them.
void DayView::paintView(QPainter& painter) {
    painter.fillRect(rect(), Qt::white);
    paintHeader(painter);
    // The all-day area with its cells.
    painter.fillRect(QRectF(0, allDayArea_.top(), width(), allDayArea_.height() + 2), kHeader);
    for (const Column& column : columns_) {
        const QRectF cell(column.rect.left(), allDayArea_.top(), column.rect.width(),
                          allDayArea_.height());
        painter.fillRect(cell.adjusted(1, 0, 0, 0), QColor(0xF6, 0xF8, 0xFC));
        if (isSelectedCell(column.day, column.day + 1, column.resource, true))
            painter.fillRect(cell, kSelection);
        painter.setPen(kHourGrid);
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
    }
    paintTimeArea(painter);
    paintRuler(painter);
    // Long events over the all-day area, then the timed ones inside the time area.
    for (const EventRect& r : rects_) {
        // The vertical flag separates the two kinds in rects_: false for bars in the all-day area,
        // true for boxes in the time area.
        if (r.vertical)
            continue;
        const LayoutItem& item = items_[r.item];
        EventPaintStyle style;
        style.clone = item.clone;
        style.cloneConflict = item.conflict;
        style.ghost = item.ghost;
        style.continuesLeft = !r.startEdge;
        style.continuesRight = !r.finishEdge;
        painter_.paint(painter, r.rect, eventOf(item), style);
    }
    painter.save();
    // Boxes of partly scrolled events extend beyond the time area; without the clip they would
    // cover the all-day area and the header.
    painter.setClipRect(timeArea_);
    for (const EventRect& r : rects_) {
        if (!r.vertical)
            continue;
        const LayoutItem& item = items_[r.item];
        EventPaintStyle style;
        style.vertical = true;
        style.clone = item.clone;
        style.cloneConflict = item.conflict;
        style.ghost = item.ghost;
        if (r.rect.width() >= EventPainter::kMinTextWidth)
            style.timeText = timeText(item);
        painter_.paint(painter, r.rect, eventOf(item), style);
    }
    painter.restore();
    // True when there are more lanes than the area shows: 12 lanes of 20 pixels need 246 while 10
    // shown lanes give 206. The one pixel is slack for rounding.
    if (allDayLanes_ * laneHeight_ + 6 > allDayArea_.height() + 1) {
        painter.setPen(kRulerText);
        painter.drawText(QRectF(0, allDayArea_.top(), rulerArea_.width() - 4, allDayArea_.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("more ▾"));
    }
}

} // namespace kelmo
