/*
 * Shows one year as twelve rows of days aligned by weekday, dividing the widget's size among them,
 * so that nothing scrolls. columnOf() and dayRect() fix where a day stands, and cellAt() turns a
 * point back into a day. layoutView() cuts the long events into one bar for each month they touch,
 * and paintView() draws those bars over the day cells. The year is that of the first day shown, or
 * the current one when there are no days.
 */
#include "platform/scheduler/views/year_view.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QLocale>
#include <QPainter>

namespace kelmo {

namespace {
const QColor kHeader(0xE4, 0xEC, 0xF7);
const QColor kGrid(0xD5, 0xDD, 0xEA);
const QColor kWeekend(0xF1, 0xF3, 0xF8);
const QColor kText(0x30, 0x40, 0x60);
const QColor kToday(0xF7, 0xD8, 0x8C);
const QColor kSelection(0x3B, 0x7D, 0xD8, 110);
} // namespace

YearView::YearView(SchedulerViewHost& host, SchedulerEventCache& cache,
                   const SchedulerViewOptions& options,
                   const TSchedulerEventOperations& operations, QWidget* parent)
    : SchedulerView(host, cache, options, operations, parent) {
    setObjectName(QStringLiteral("YearView"));
}

int YearView::year() const {
    return days_.empty() ? QDate::currentDate().year() : toQDate(days_.front()).year();
}

int YearView::columnOf(int day) const {
    const QDate date = toQDate(day);
    const int first = fromQDate(QDate(date.year(), date.month(), 1));
    // The empty columns before the 1st; the + 7 keeps the remainder from going negative. With
    // weeks from Monday (1) and a 1st on a Sunday (0) it is (0 - 1 + 7) % 7 = 6, so the 31st
    // stands in column 36, the last of the 37.
    const int offset = (dayOfWeek(first) - options_.firstDayOfWeek + 7) % 7;
    return offset + date.day() - 1;
}

// The month alone picks the row, so a day of another year would land among this year's rows;
// layoutView() cuts its spans to a month of the year first.
QRectF YearView::dayRect(int day) const {
    const QDate date = toQDate(day);
    return QRectF(monthWidth_ + columnOf(day) * colWidth_,
                  headerHeight_ + (date.month() - 1) * rowHeight_, colWidth_, rowHeight_);
}

void YearView::layoutView() {
    const QFontMetrics fm(font());
    headerHeight_ = fm.height() + 6;
    monthWidth_ = fm.horizontalAdvance(QStringLiteral("September")) + 10;
    rowHeight_ = (height() - headerHeight_) / 12.0;
    colWidth_ = (width() - monthWidth_) / columns_;
    // Bars aim at a third of the room under the day number, but are no higher than a text line and
    // no lower than 4 pixels. With a text height of 16 and a row of 60 that is (60 - 16 - 2) / 3 =
    // 14, which gives three lanes. A row too low for one bar has no lanes and shows none.
    const double barHeight =
        std::max(4.0, std::min<double>(fm.height(), (rowHeight_ - fm.height() - 2) / 3));
    const int lanes = std::max(0, int((rowHeight_ - fm.height() - 2) / barHeight));
    const int y = year();
    for (int month = 1; month <= 12; ++month) {
        const int first = fromQDate(QDate(y, month, 1));
        const int last = fromQDate(QDate(y, month, 1).addMonths(1)) - 1;
        std::vector<int> laneEnd;
        for (int k = 0; k < static_cast<int>(items_.size()); ++k) {
            const LayoutItem& item = items_[k];
            const ItemSpan span = spanOf(item, eventOf(item));
            if (!span.longEvent || span.last < first || span.first > last)
                continue;
            // An event from 30 January to 2 February gives a bar for 30-31 and another for 1-2.
            // The flags passed to addRect() tell the cut sides from the real ends, and each month
            // hands out its lanes afresh.
            const int from = std::max(span.first, first);
            const int to = std::min(span.last, last);
            int lane = 0;
            // Lane ends are whole days and inclusive: a bar up to the 5th leaves its lane free
            // from the 6th on.
            while (lane < static_cast<int>(laneEnd.size()) && laneEnd[lane] >= from)
                ++lane;
            if (lane >= lanes)
                continue;
            if (lane == static_cast<int>(laneEnd.size()))
                laneEnd.push_back(to);
            else
                laneEnd[lane] = to;
            const QRectF a = dayRect(from);
            const QRectF b = dayRect(to);
            addRect(k,
                    QRectF(a.left() + 1, a.top() + fm.height() + 1 + lane * barHeight,
                           b.right() - a.left() - 2, barHeight - 1),
                    false, span.first >= first, span.last <= last);
        }
    }
}

SchedulerCell YearView::cellAt(const QPointF& pos) const {
    SchedulerCell cell;
    // Tested before the divisions, since int() truncates towards zero and would take a point just
    // above or left of the grid for the first row or column.
    if (pos.x() < monthWidth_ || pos.y() < headerHeight_)
        return cell;
    const int month = int((pos.y() - headerHeight_) / rowHeight_) + 1;
    const int column = int((pos.x() - monthWidth_) / colWidth_);
    if (month < 1 || month > 12 || column < 0 || column >= columns_)
        return cell;
    const int first = fromQDate(QDate(year(), month, 1));
    // Undoes columnOf(). An empty column before the 1st or after the month's end yields a day of a
    // neighbouring month, which the next test turns away.
    const int day = first + column - (dayOfWeek(first) - options_.firstDayOfWeek + 7) % 7;
    if (toQDate(day).month() != month)
        return cell;
    cell.valid = true;
    cell.allDay = true;
    cell.start = day;
    cell.finish = day + 1;
    return cell;
}

QRectF YearView::rangeRect(const SchedulerCell& range) const {
    QRectF r = dayRect(dayOf(range.start));
    r.setWidth(std::max<qreal>(r.width() * 6, 120));
    return r;
}

void YearView::paintView(QPainter& painter) {
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics fm(painter.font());
    painter.fillRect(QRectF(0, 0, width(), headerHeight_), kHeader);
    for (int c = 0; c < columns_; ++c) {
        // Weekdays count from 0 for Sunday here, while QLocale counts from Monday as 1 to Sunday
        // as 7, hence the change of 0 to 7 below.
        const int weekday = (options_.firstDayOfWeek + c) % 7;
        const QRectF h(monthWidth_ + c * colWidth_, 0, colWidth_, headerHeight_);
        painter.setPen(kText);
        painter.drawText(
            h, Qt::AlignCenter,
            QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat).left(1));
    }
    const int y = year();
    const int currentDay = today();
    QFont small = painter.font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    for (int month = 1; month <= 12; ++month) {
        const double top = headerHeight_ + (month - 1) * rowHeight_;
        painter.fillRect(QRectF(0, top, monthWidth_, rowHeight_), kHeader);
        painter.setPen(kText);
        painter.drawText(QRectF(4, top, monthWidth_ - 8, rowHeight_),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QLocale().monthName(month, QLocale::LongFormat));
        const QDate first(y, month, 1);
        painter.setFont(small);
        for (int d = 0; d < first.daysInMonth(); ++d) {
            const int day = fromQDate(first) + d;
            const QRectF r = dayRect(day);
            const int weekday = dayOfWeek(day);
            painter.fillRect(r, day == currentDay
                                    ? kToday
                                    : (options_.isWorkDay(weekday) ? QColor(Qt::white) : kWeekend));
            if (isSelectedCell(day, day + 1, -1, true))
                painter.fillRect(r, kSelection);
            painter.setPen(kText);
            painter.drawText(r.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                             QString::number(d + 1));
            painter.setPen(kGrid);
            painter.drawRect(r);
        }
        // The small font is for the day numbers only; the next month's name is drawn in the
        // widget's own font again.
        painter.setFont(font());
    }
    for (const EventRect& r : rects_) {
        const LayoutItem& item = items_[r.item];
        const DisplayEvent& e = eventOf(item);
        QColor fill = e.label.isValid() ? e.label : QColor(0x8F, 0xB4, 0xE6);
        if (item.ghost)
            fill.setAlpha(110);
        painter.fillRect(r.rect, fill);
        painter.setPen(QPen(e.selected || item.clone ? QColor(0x1E, 0x3F, 0x8A) : fill.darker(140),
                            e.selected ? 2 : 1));
        painter.drawRect(r.rect);
        // A bar is one pixel lower than its lane, so with a text height of 16 lanes of 15 pixels
        // or more get a caption and lower ones stay plain.
        if (r.rect.height() >= fm.height() - 2) {
            painter.setPen(Qt::black);
            painter.drawText(r.rect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             fm.elidedText(e.caption, Qt::ElideRight, int(r.rect.width()) - 5));
        }
    }
}

} // namespace kelmo
