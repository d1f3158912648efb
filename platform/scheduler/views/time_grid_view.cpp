/*
 * Lays out and paints time from left to right in columns of equal width. buildColumns() turns the
 * days shown into columns_ and majorStarts_, and the rest reads them: xOf() maps a time to a
 * widget position, cellAt() maps a point back to a cell, and layoutView() places the items as bars
 * in lanes for paintView() to draw. Columns hold content coordinates, while bars hold widget
 * coordinates with the scroll offset taken off. Times are doubles counted in days, so 1 / 1440 is
 * a minute.
 */
#include "platform/scheduler/views/time_grid_view.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QLocale>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelmo {

namespace {
const QColor kHeader(0xE4, 0xEC, 0xF7);
const QColor kMajor(0xCF, 0xDC, 0xF0);
const QColor kGrid(0xD5, 0xDD, 0xEA);
const QColor kOff(0xF1, 0xF3, 0xF8);
const QColor kText(0x30, 0x40, 0x60);
const QColor kSelection(0x3B, 0x7D, 0xD8, 110);

// Hours step by a whole day here, because buildColumns() cuts the hours within a day itself.
// addMonths() pulls a 31st back in shorter months, so month steps rely on a date at the first of a
// month, as unitStart() gives it.
QDate addUnit(const QDate& date, TSchedulerTimeGridScaleUnit unit) {
    switch (unit) {
    case tuHour:
    case tuDay:
        return date.addDays(1);
    case tuWeek:
        return date.addDays(7);
    case tuMonth:
        return date.addMonths(1);
    case tuQuarter:
        return date.addMonths(3);
    case tuYear:
        return date.addYears(1);
    }
    return date.addDays(1);
}

// Moves a date back to the first day of its unit. For a quarter the integer division drops the
// remainder: August gives (8 - 1) / 3 * 3 + 1 = 7, so its quarter starts in July.
QDate unitStart(const QDate& date, TSchedulerTimeGridScaleUnit unit, int firstDayOfWeek) {
    switch (unit) {
    case tuHour:
    case tuDay:
        return date;
    case tuWeek:
        return toQDate(weekStart(fromQDate(date), firstDayOfWeek));
    case tuMonth:
        return QDate(date.year(), date.month(), 1);
    case tuQuarter:
        return QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1);
    case tuYear:
        return QDate(date.year(), 1, 1);
    }
    return date;
}

double unitWidth(TSchedulerTimeGridScaleUnit unit) {
    switch (unit) {
    case tuHour:
        return 56;
    case tuDay:
        return 80;
    case tuWeek:
        return 90;
    default:
        return 110;
    }
}
} // namespace

// The painter is kept by reference and must outlive the view; the scroll bar is a child of the
// view, which deletes it.
TimeGridView::TimeGridView(SchedulerViewHost& host, SchedulerEventCache& cache,
                           const SchedulerViewOptions& options,
                           const TSchedulerEventOperations& operations,
                           const EventPainter& painter, QWidget* parent)
    : SchedulerView(host, cache, options, operations, parent), painter_(painter),
      scroll_(new QScrollBar(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("TimeGridView"));
    // The bar rectangles already include the scroll offset, so a repaint alone would leave them at
    // their old places over columns that have moved.
    connect(scroll_, &QScrollBar::valueChanged, this, [this] {
        relayout();
        update();
    });
}

// Walks the major periods from the one that holds the first day and cuts each into minor columns.
// Without days both lists stay empty, and the readers of columns_ allow for that.
void TimeGridView::buildColumns() {
    columns_.clear();
    majorStarts_.clear();
    if (days_.empty())
        return;
    // The major unit is never finer than the minor one, and hours get at least a day above them.
    // std::max relies on the enumerators standing in order from hour to year.
    const TSchedulerTimeGridScaleUnit major =
        std::max(options_.majorUnit, options_.minorUnit == tuHour ? tuDay : options_.minorUnit);
    const TSchedulerTimeGridScaleUnit minor = options_.minorUnit;
    columnWidth_ = unitWidth(minor);
    QDate date = unitStart(toQDate(days_.front()), major, options_.firstDayOfWeek);
    // At least the major period that holds the first day, and whole periods up to a screenful.
    const double wanted = std::max(800, width()) * 1.0;
    double x = 0;
    int periods = 0;
    // The first test forces one period, the second fills the width but gives up at 400 periods,
    // and the third goes on until the last day shown is covered. The break at the end of the loop
    // bounds the third case, which has no limit of its own.
    while (periods < 1 || (x < wanted && periods < 400) || fromQDate(date) <= days_.back()) {
        const QDate next = addUnit(date, major);
        majorStarts_.push_back(fromQDate(date));
        QDate d = date;
        while (d < next) {
            // A column is cut off at the end of its major period, so that it belongs to one period
            // only. Weeks under a month run 1-7, 8-14, 15-21 and 22-28, and a 31-day month ends
            // with a short one, 29-31.
            const QDate end = std::min(addUnit(d, minor == tuHour ? tuDay : minor), next);
            // Days off are left out only where a column is a day or a part of one; longer columns
            // keep them. This leaves a gap in time but none in x: with the weekend off, Monday's
            // column directly follows Friday's.
            const bool skip = options_.workDaysOnly && (minor == tuHour || minor == tuDay) &&
                              !options_.isWorkDay(dayOfWeek(fromQDate(d)));
            if (!skip) {
                if (minor == tuHour) {
                    const int step = std::clamp(options_.timeGridStep, 5, 60);
                    for (int m = 0; m < 1440; m += step) {
                        columns_.push_back(
                            {fromQDate(d) + m / 1440.0, fromQDate(d) + (m + step) / 1440.0, x});
                        x += columnWidth_;
                    }
                } else {
                    columns_.push_back({double(fromQDate(d)), double(fromQDate(end)), x});
                    x += columnWidth_;
                }
            }
            d = end;
        }
        date = next;
        ++periods;
        if (periods > 400)
            break;
    }
    // One start more than there are periods: it closes the last period, and it makes
    // majorStarts_[1] exist for fitFirstPeriod() even after a single one.
    majorStarts_.push_back(fromQDate(date));
    if (minor != tuHour)
        fitFirstPeriod();
}

// Columns of days or longer narrow down, as far as their captions allow, so
// that the period shown first (a month by its days) is seen whole.
void TimeGridView::fitFirstPeriod() {
    const double available = width() - captionWidth_;
    const auto periodEnd = std::find_if(columns_.begin(), columns_.end(), [this](const Column& c) {
        return c.start >= majorStarts_[1];
    });
    const auto count = static_cast<double>(periodEnd - columns_.begin());
    // A day's caption is its number; longer units keep at least a year's.
    const QString caption =
        options_.minorUnit == tuDay ? QStringLiteral("00") : QStringLiteral("0000");
    const double narrowest = fontMetrics().horizontalAdvance(caption) + 12;
    if (count * columnWidth_ <= available)
        return;
    // Rounded down so that the period does not overrun the room: 31 days in 1000 pixels get
    // floor(32.26) = 32 each, 992 together. Where the caption needs more than that, its width wins
    // and the period has to be scrolled.
    columnWidth_ = std::max(narrowest, std::floor(available / count));
    // cellAt() finds a column by dividing by columnWidth_, so each x has to be the column's index
    // times the new width.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i].x = static_cast<double>(i) * columnWidth_;
}

void TimeGridView::visibleSpan(double& start, double& finish) const {
    if (columns_.empty()) {
        SchedulerView::visibleSpan(start, finish);
        return;
    }
    start = columns_.front().start;
    // One second less, so that the span ends within the last column and not on the first moment
    // after it.
    finish = columns_.back().finish - 1.0 / 86400;
}

double TimeGridView::snap() const {
    return columns_.empty() ? 1.0 : columns_.front().finish - columns_.front().start;
}

// Finds the last column that starts at or before the time and goes as far into it as the time
// does. A time before the first column lands at the left edge of the content.
double TimeGridView::xOf(double time) const {
    if (columns_.empty())
        return captionWidth_;
    auto it = std::upper_bound(columns_.begin(), columns_.end(), time,
                               [](double t, const Column& c) { return t < c.start; });
    double x;
    if (it == columns_.begin()) {
        x = 0;
    } else {
        const Column& c = *(it - 1);
        // The clamp holds times on left-out days at a column's right edge: with Saturday off,
        // Saturday noon lies 1.5 days into Friday's column, becomes 1.0 and lands where the next
        // column begins.
        const double f = std::clamp((time - c.start) / (c.finish - c.start), 0.0, 1.0);
        x = c.x + f * columnWidth_;
    }
    return captionWidth_ + x - scroll_->value();
}

int TimeGridView::rowOf(double y) const {
    if (y < headerHeight_)
        return -1;
    const int row = int((y - headerHeight_) / rowHeight_);
    return row < rowCount_ ? row : -1;
}

// The order matters: the caption width feeds the columns, the header height feeds the row height,
// and the scroll range has to be set before xOf() subtracts the scroll value for the bars.
void TimeGridView::layoutView() {
    const QFontMetrics fm(font());
    const bool grouped = !pageResources_.empty() && options_.grouping != gkNone;
    rowCount_ = grouped ? pageResourceCount() : 1;
    captionWidth_ = grouped ? 110 : 0;
    buildColumns();
    headerHeight_ = 2 * (fm.height() + 6);
    const double scrollHeight = scroll_->sizeHint().height();
    rowHeight_ = std::max<double>(2 * fm.height() + 8,
                                  (height() - headerHeight_ - scrollHeight) / rowCount_);
    const double content = columns_.empty() ? 0 : columns_.back().x + columnWidth_;
    scroll_->setGeometry(QRect(int(captionWidth_), int(height() - scrollHeight),
                               int(width() - captionWidth_), int(scrollHeight)));
    // setRange() can pull the value back and emit valueChanged, whose handler would ask for
    // another layout in the middle of this one.
    scroll_->blockSignals(true);
    scroll_->setRange(0, std::max(0, int(content - (width() - captionWidth_))));
    scroll_->setPageStep(int(width() - captionWidth_));
    scroll_->setSingleStep(int(columnWidth_));
    scroll_->blockSignals(false);

    if (columns_.empty())
        return;
    const double barHeight = 2 * fm.height() + 6;
    // In a row of the least height, two text lines plus 8, the division gives (2h + 4) / (2h + 6),
    // which truncates to 0; the max still keeps one lane.
    const int lanes = std::max(1, int((rowHeight_ - 4) / barHeight));
    for (int row = 0; row < rowCount_; ++row) {
        const int resource = grouped ? pageResource(row) : -1;
        std::vector<double> laneEnd;
        const double top = headerHeight_ + row * rowHeight_ + 3;
        for (int k = 0; k < static_cast<int>(items_.size()); ++k) {
            const LayoutItem& item = items_[k];
            if (!inResource(item, resource))
                continue;
            // Whole cells of a day or longer unit, so that short events stay readable.
            double start = item.start;
            double finish = item.finish;
            if (!inColumns(start, finish))
                continue; // wholly on days left out
            if (options_.minorUnit != tuHour)
                cellSpan(start, finish);
            double x1 = xOf(start);
            double x2 = std::max(xOf(finish), x1 + 6);
            int lane = 0;
            // Takes the first lane that is free at x1. The half pixel lets a bar begin where
            // another one ends despite rounding in xOf().
            while (lane < static_cast<int>(laneEnd.size()) && laneEnd[lane] > x1 + 0.5)
                ++lane;
            if (lane >= lanes)
                continue;
            if (lane == static_cast<int>(laneEnd.size()))
                laneEnd.push_back(x2);
            else
                laneEnd[lane] = x2;
            // Tested only after the lane is taken: a bar scrolled out of view still holds its
            // lane, so the visible bars do not jump between lanes while scrolling.
            if (x2 < captionWidth_ || x1 > width())
                continue;
            // The last two arguments tell whether the item begins and ends within the columns;
            // paintView() marks a side that does not as continuing.
            addRect(k, QRectF(x1 + 1, top + lane * barHeight, x2 - x1 - 2, barHeight - 2), false,
                    item.start >= columns_.front().start, item.finish <= columns_.back().finish);
        }
    }
}

// Looks up the first column that ends after start; the columns are in time order, so no other
// needs testing. With the weekend off, an event of Saturday and Sunday finds Monday, which starts
// just at its finish, and does not count. The second test is for an event without length, which
// would fail the first even inside a column.
bool TimeGridView::inColumns(double start, double finish) const {
    auto it = std::lower_bound(columns_.begin(), columns_.end(), start,
                               [](const Column& c, double t) { return c.finish <= t; });
    return it != columns_.end() && (it->start < finish || (start == finish && it->start <= start));
}

void TimeGridView::cellSpan(double& start, double& finish) const {
    auto first = std::upper_bound(columns_.begin(), columns_.end(), start,
                                  [](double t, const Column& c) { return t < c.start; });
    if (first != columns_.begin())
        start = std::min(start, (first - 1)->start);
    // A finish exactly on a column's end stops there: in day columns, Monday 10:00 to Tuesday 0:00
    // fills Monday's column and not Tuesday's.
    auto last = std::lower_bound(columns_.begin(), columns_.end(), finish,
                                 [](const Column& c, double t) { return c.finish < t; });
    if (last != columns_.end())
        finish = std::max(finish, last->finish);
}

SchedulerCell TimeGridView::cellAt(const QPointF& pos) const {
    SchedulerCell cell;
    const int row = rowOf(pos.y());
    if (row < 0 || pos.x() < captionWidth_ || columns_.empty())
        return cell;
    const double x = pos.x() - captionWidth_ + scroll_->value();
    // The clamp gives a point to the right of the last column that last column.
    const int index = std::clamp(int(x / columnWidth_), 0, int(columns_.size()) - 1);
    cell.valid = true;
    cell.start = columns_[index].start;
    cell.finish = columns_[index].finish;
    cell.allDay = options_.minorUnit != tuHour;
    const bool grouped = !pageResources_.empty() && options_.grouping != gkNone;
    cell.resource = grouped ? pageResource(row) : -1;
    return cell;
}

QRectF TimeGridView::rangeRect(const SchedulerCell& range) const {
    const QFontMetrics fm(font());
    int row = 0;
    for (int r = 0; r < rowCount_; ++r) {
        if (pageResource(r) == range.resource)
            row = r;
    }
    const double x1 = xOf(range.start);
    return QRectF(x1, headerHeight_ + row * rowHeight_ + 3, std::max(120.0, xOf(range.finish) - x1),
                  fm.height() + 6);
}

void TimeGridView::wheelEvent(QWheelEvent* event) {
    // A notch of 120 moves by two columns, and turning up goes back in time: with columns of 80
    // pixels the value falls by 160. setValue() stays within the range and brings on the new
    // layout through valueChanged.
    scroll_->setValue(scroll_->value() - event->angleDelta().y() / 120 * int(columnWidth_) * 2);
}

// Picks the major unit by the same expression as buildColumns(); if the two differed, the captions
// would not fit the periods drawn.
QString TimeGridView::majorCaption(double start) const {
    const QDate d = toQDate(int(start));
    const QLocale locale;
    switch (
        std::max(options_.majorUnit, options_.minorUnit == tuHour ? tuDay : options_.minorUnit)) {
    case tuHour:
    case tuDay:
        return formatLongDay(int(start));
    case tuWeek:
        return locale.toString(d, QStringLiteral("MMM d")) + QStringLiteral(" - ") +
               locale.toString(d.addDays(6), QStringLiteral("MMM d, yyyy"));
    case tuMonth:
        return locale.toString(d, QStringLiteral("MMMM yyyy"));
    case tuQuarter:
        return QStringLiteral("Quarter %1, %2").arg((d.month() - 1) / 3 + 1).arg(d.year());
    case tuYear:
        return QString::number(d.year());
    }
    return {};
}

QString TimeGridView::minorCaption(const Column& column) const {
    const QDate d = toQDate(dayOf(column.start));
    const QLocale locale;
    switch (options_.minorUnit) {
    case tuHour: {
        // Rounded, since most fractions of a day are inexact in binary and truncation could turn
        // 620 minutes into 619. For 10:20 the remainder 620 % 60 = 20 gives ":20"; only full hours
        // show the hour.
        const int minutes =
            static_cast<int>(std::lround((column.start - dayOf(column.start)) * 1440));
        if (minutes % 60 != 0)
            return QStringLiteral(":%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
        const int hour = minutes / 60;
        return Is24HourTimeFormat()
                   ? QStringLiteral("%1:00").arg(hour)
                   : formatHour(hour) + (hour < 12 ? QStringLiteral(" am") : QStringLiteral(" pm"));
    }
    case tuDay:
        return QString::number(d.day());
    case tuWeek:
        return locale.toString(d, QStringLiteral("MMM d"));
    case tuMonth:
        return locale.toString(d, QStringLiteral("MMMM"));
    case tuQuarter:
        return QStringLiteral("Q%1").arg((d.month() - 1) / 3 + 1);
    case tuYear:
        return QString::number(d.year());
    }
    return {};
}

void TimeGridView::paintView(QPainter& painter) {
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics fm(painter.font());
    const double band = fm.height() + 6;
    painter.fillRect(QRectF(0, 0, width(), headerHeight_), kHeader);
    painter.save();
    // Scrolled columns and bars must not run over the resource captions, which lie outside this
    // clip and are therefore painted after restore().
    painter.setClipRect(QRectF(captionWidth_, 0, width() - captionWidth_, height()));
    // Columns.
    const bool grouped = !pageResources_.empty() && options_.grouping != gkNone;
    for (const Column& column : columns_) {
        const double x = captionWidth_ + column.x - scroll_->value();
        if (x + columnWidth_ < captionWidth_ || x > width())
            continue;
        // An hour column counts as working time only if it lies wholly within it: when work starts
        // at 8:30, the column from 8:00 to 9:00 is shaded. The 1e-9 of a day, less than a tenth of
        // a millisecond, absorbs the rounding of the subtraction.
        const bool work = options_.minorUnit != tuHour ||
                          (options_.isWorkDay(dayOfWeek(dayOf(column.start))) &&
                           column.start - dayOf(column.start) >= options_.workStart - 1e-9 &&
                           column.finish - dayOf(column.start) <= options_.workFinish + 1e-9);
        for (int row = 0; row < rowCount_; ++row) {
            const QRectF cell(x, headerHeight_ + row * rowHeight_, columnWidth_, rowHeight_);
            painter.fillRect(cell, work ? QColor(Qt::white) : kOff);
            if (isSelectedCell(column.start, column.finish, grouped ? pageResource(row) : -1,
                               options_.minorUnit != tuHour))
                painter.fillRect(cell, kSelection);
        }
        painter.setPen(kGrid);
        painter.drawLine(QPointF(x, band), QPointF(x, height()));
        painter.setPen(kText);
        painter.drawText(
            QRectF(x, band, columnWidth_, band), Qt::AlignCenter,
            fm.elidedText(minorCaption(column), Qt::ElideRight, int(columnWidth_) - 2));
    }
    // Major band.
    for (std::size_t m = 0; m + 1 < majorStarts_.size(); ++m) {
        const double x1 = xOf(majorStarts_[m]);
        const double x2 = xOf(majorStarts_[m + 1]);
        if (x2 < captionWidth_ || x1 > width())
            continue;
        const QRectF r(x1, 0, x2 - x1, band);
        painter.fillRect(r.adjusted(1, 1, 0, 0), kMajor);
        painter.setPen(kText);
        // The caption is centred in the visible part of the period, so it stays in sight while a
        // long period is scrolled through.
        const QRectF visible =
            r.intersected(QRectF(captionWidth_, 0, width() - captionWidth_, band));
        painter.drawText(
            visible, Qt::AlignCenter,
            fm.elidedText(majorCaption(majorStarts_[m]), Qt::ElideRight, int(visible.width())));
        painter.setPen(kGrid.darker(120));
        painter.drawLine(QPointF(x1, 0), QPointF(x1, height()));
    }
    for (const EventRect& r : rects_) {
        const LayoutItem& item = items_[r.item];
        EventPaintStyle style;
        style.vertical = true; // caption over the times
        style.clone = item.clone;
        style.cloneConflict = item.conflict;
        style.ghost = item.ghost;
        // Times that a bar cannot hold would only push its caption a line
        // down: a narrow bar shows its caption alone.
        const QString times =
            formatTime(item.start) + QStringLiteral(" - ") + formatTime(item.finish);
        if (!eventOf(item).longEvent && fm.horizontalAdvance(times) < r.rect.width() - 8)
            style.timeText = times;
        style.continuesLeft = !r.startEdge;
        style.continuesRight = !r.finishEdge;
        painter_.paint(painter, r.rect, eventOf(item), style);
    }
    painter.restore();
    // Resource captions and row lines.
    for (int row = 0; row < rowCount_; ++row) {
        const double top = headerHeight_ + row * rowHeight_;
        if (captionWidth_ > 0) {
            const QRectF r(0, top, captionWidth_, rowHeight_);
            painter.fillRect(r.adjusted(0, 1, 0, 0), kMajor);
            painter.setPen(kText);
            painter.drawText(r.adjusted(6, 0, -4, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             resourceName(pageResource(row)));
        }
        painter.setPen(kGrid.darker(120));
        painter.drawLine(QPointF(0, top), QPointF(width(), top));
    }
}

} // namespace kelmo
