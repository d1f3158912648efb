/*
 * Lays out and paints whole-day cells, either as a week of seven boxes or as rows of weeks. The
 * layout fills the cells and hands an event rectangle to addRect for each event part that fits;
 * painting, hit testing and mouse handling read these results, so a layout has to come first.
 * Events without room are counted in their cell, and that count both draws the "more" mark and
 * makes it clickable. When grouped by resource, the cells are repeated side by side for each
 * resource of the page.
 */
#include "platform/scheduler/views/day_cells_view.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace kelmo {

namespace {
const QColor kHeader(0xE4, 0xEC, 0xF7);
const QColor kCaption(0xD6, 0xE2, 0xF3);
const QColor kToday(0xF7, 0xD8, 0x8C);
const QColor kGrid(0xB4, 0xC2, 0xD8);
const QColor kOtherMonth(0xF1, 0xF3, 0xF8);
// Partly transparent (alpha 110 of 255), so the cell's background shows through the selection.
const QColor kSelection(0x3B, 0x7D, 0xD8, 110);
const QColor kText(0x30, 0x40, 0x60);
} // namespace

DayCellsView::DayCellsView(Kind kind, SchedulerViewHost& host, SchedulerEventCache& cache,
                           const SchedulerViewOptions& options,
                           const TSchedulerEventOperations& operations,
                           const EventPainter& painter, QWidget* parent)
    : SchedulerView(host, cache, options, operations, parent), kind_(kind), painter_(painter) {
    setObjectName(kind == Kind::Week ? QStringLiteral("WeekView") : QStringLiteral("WeeksView"));
}

void DayCellsView::layoutView() {
    const QFontMetrics fm(font());
    lineHeight_ = fm.height() + 4;
    cells_.clear();
    resourceCaptions_.clear();
    captionResources_.clear();
    // A page without resources is laid out as one ungrouped block, even when grouping is on.
    const bool grouped = !pageResources_.empty() && options_.grouping != gkNone;
    const int groups = grouped ? pageResourceCount() : 1;
    // Only the weeks view has a line of weekday names; in the week view each cell names its own
    // day.
    headerHeight_ = kind_ == Kind::Weeks ? fm.height() + 6 : 0;
    const double captionHeight = grouped ? fm.height() + 8 : 0;
    const double groupWidth = double(width()) / groups;
    for (int g = 0; g < groups; ++g) {
        const double left = g * groupWidth;
        // -1 stands for no resource group; it is stored in the cells and passed on to inResource.
        const int resource = grouped ? pageResource(g) : -1;
        if (grouped) {
            resourceCaptions_.push_back(QRectF(left, 0, groupWidth, captionHeight));
            captionResources_.push_back(resource);
        }
        const double top = captionHeight + headerHeight_;
        if (kind_ == Kind::Week)
            layoutWeekCells(top, height(), left, left + groupWidth, resource);
        else
            layoutMonthRows(top, height(), left, left + groupWidth, resource);
    }
}

void DayCellsView::layoutWeekCells(double top, double bottom, double left, double right,
                                   int resource) {
    if (days_.empty())
        return;
    const int first = days_.front();
    // Two columns: Monday to Wednesday on the left, Thursday, Friday and the
    // weekend (its two days sharing one slot) on the right; one column: seven rows.
    std::vector<QRectF> rects(7);
    const double h = bottom - top;
    if (options_.weekLayout == wdlOneColumn) {
        for (int i = 0; i < 7; ++i)
            rects[i] = QRectF(left, top + i * h / 7, right - left, h / 7);
    } else {
        const double w = (right - left) / 2;
        for (int i = 0; i < 3; ++i)
            rects[i] = QRectF(left, top + i * h / 3, w, h / 3);
        rects[3] = QRectF(left + w, top, w, h / 3);
        rects[4] = QRectF(left + w, top + h / 3, w, h / 3);
        // The last two days halve the third slot: with a height of 600 they start at 400 and 500,
        // each 100 high.
        rects[5] = QRectF(left + w, top + 2 * h / 3, w, h / 6);
        rects[6] = QRectF(left + w, top + 2 * h / 3 + h / 6, w, h / 6);
    }
    for (int i = 0; i < 7; ++i) {
        const int day = first + i;
        Cell cell{day, resource, rects[i]};
        // Events of the day, one line each, in display order.
        double y = cell.rect.top() + lineHeight_ + 2;
        for (int k = 0; k < static_cast<int>(items_.size()); ++k) {
            const LayoutItem& item = items_[k];
            const ItemSpan moved = spanOf(item, eventOf(item));
            if (!inResource(item, resource) || day < moved.firstDay() || day > moved.lastDay())
                continue;
            // A line must fit whole. In a cell 100 high with lines of 20, events start at 22, 42
            // and 62; the next would end at 102, past 99. As y no longer moves, every later event
            // of the day is counted as hidden too.
            if (y + lineHeight_ > cell.rect.bottom() - 1) {
                ++cell.hidden;
                continue;
            }
            const bool spans = moved.longEvent;
            const QRectF r(cell.rect.left() + 3, y, cell.rect.width() - 6, lineHeight_ - 1);
            // An edge is real only where the event starts or ends; painting shows the others as
            // continued. A long event over three days has its start edge on the first, none on the
            // second and its finish edge on the third.
            addRect(k, r, false, !spans || day == moved.firstDay(),
                    !spans || day == moved.lastDay());
            y += lineHeight_;
        }
        // Added after its events, because the vector takes a copy and hidden must be final by
        // then.
        cells_.push_back(cell);
    }
}

void DayCellsView::layoutMonthRows(double top, double bottom, double left, double right,
                                   int resource) {
    if (days_.empty())
        return;
    const int firstDay = days_.front();
    // Rounds up to whole weeks: 35 days give 5 rows, 36 give 6. An empty range has returned above.
    const int weeks = std::max<int>(1, (static_cast<int>(days_.size()) + 6) / 7);
    const double rowHeight = (bottom - top) / weeks;
    const double colWidth = (right - left) / 7;
    // Lanes are bits of a word: at most 32 lines of events per row.
    const int lanesPerRow = std::clamp(int((rowHeight - lineHeight_ - 4) / lineHeight_), 0, 32);
    for (int w = 0; w < weeks; ++w) {
        const int rowStart = firstDay + w * 7;
        const double rowTop = top + w * rowHeight;
        // cells_ already holds earlier rows and groups, so the hidden counts below need this
        // offset.
        const std::size_t firstCell = cells_.size();
        for (int d = 0; d < 7; ++d)
            cells_.push_back(
                {rowStart + d, resource, QRectF(left + d * colWidth, rowTop, colWidth, rowHeight)});
        // Lanes across the row, in display order (long events first).
        std::vector<unsigned> taken(7, 0); // bit l: lane l is taken that day
        for (int k = 0; k < static_cast<int>(items_.size()); ++k) {
            const LayoutItem& item = items_[k];
            if (!inResource(item, resource))
                continue;
            const ItemSpan moved = spanOf(item, eventOf(item));
            // Cuts the event to this row, as offsets 0 to 6. In a row starting at day 100, days 98
            // to 102 become 0 to 2; days 90 to 95 become 0 to -5 and are skipped.
            const int from = std::max(moved.firstDay(), rowStart) - rowStart;
            const int to = std::min(moved.lastDay(), rowStart + 6) - rowStart;
            if (from > to)
                continue;
            const bool bar = moved.longEvent;
            // A lane must be free on all days of the event, so their bits are joined. Days with
            // 001 and 011 give 011, and the event goes to lane 2.
            unsigned used = 0;
            for (int d = from; d <= to; ++d)
                used |= taken[d];
            int lane = 0;
            // The bound is tested first, because shifting a 32-bit value by 32 is undefined.
            while (lane < 32 && (used >> lane) & 1)
                ++lane;
            // The event is missing from each of these days, so each one counts it and gets its own
            // mark.
            if (lane >= lanesPerRow) {
                for (int d = from; d <= to; ++d)
                    ++cells_[firstCell + d].hidden;
                continue;
            }
            // A short event is drawn in its first day's cell only, so it takes the lane on that
            // day alone.
            for (int d = from; d <= (bar ? to : from); ++d)
                taken[d] |= 1u << lane;
            const double y = rowTop + lineHeight_ + 2 + lane * lineHeight_;
            if (bar) {
                const QRectF r(left + from * colWidth + 3, y, (to - from + 1) * colWidth - 6,
                               lineHeight_ - 2);
                // A bar that began in an earlier week or runs on into a later one has no edge on
                // that side.
                addRect(k, r, false, moved.firstDay() >= rowStart, moved.lastDay() <= rowStart + 6);
            } else {
                const QRectF r(left + from * colWidth + 3, y, colWidth - 6, lineHeight_ - 2);
                addRect(k, r, false, true, true);
            }
        }
    }
}

QString DayCellsView::timeText(const LayoutItem& item, int day) const {
    const DisplayEvent& e = eventOf(item);
    if (e.longEvent)
        return {};
    QString text = formatTime(item.start);
    // The finish time appears in the week view only, and only on the day the event finishes; a
    // short event running into the next day shows just its start on its first day.
    if (kind_ == Kind::Week && dayOf(item.finish) == day)
        text += QStringLiteral(" - ") + formatTime(item.finish);
    return text;
}

SchedulerCell DayCellsView::cellAt(const QPointF& pos) const {
    SchedulerCell result;
    for (const Cell& cell : cells_) {
        if (cell.rect.contains(pos)) {
            result.valid = true;
            result.allDay = true;
            // The cell covers the whole day, up to the start of the next one. Outside the cells
            // the default result is returned without valid being set.
            result.start = cell.day;
            result.finish = cell.day + 1;
            result.resource = cell.resource;
            return result;
        }
    }
    return result;
}

QRectF DayCellsView::rangeRect(const SchedulerCell& range) const {
    for (const Cell& cell : cells_) {
        // Only the day on which the range starts is looked up. The rectangle lies on the first
        // event line below the caption, and is null when no cell shows that day for the resource.
        if (cell.day == dayOf(range.start) && cell.resource == range.resource)
            return QRectF(cell.rect.left() + 3, cell.rect.top() + lineHeight_ + 2,
                          cell.rect.width() - 6, lineHeight_ + 2);
    }
    return {};
}

void DayCellsView::mousePressEvent(QMouseEvent* event) {
    // The "more" mark of a cell opens its day.
    for (const Cell& cell : cells_) {
        if (cell.hidden > 0 && event->button() == Qt::LeftButton) {
            // The same numbers as where paintView draws the mark; change both together, or the
            // click area drifts from the picture.
            const QRectF mark(cell.rect.right() - 18, cell.rect.bottom() - 14, 16, 12);
            if (mark.contains(event->position())) {
                host_.goToDay(cell.day);
                return;
            }
        }
    }
    // Clicks beside the marks, and those with other buttons, get the base view's handling.
    SchedulerView::mousePressEvent(event);
}

void DayCellsView::paintView(QPainter& painter) {
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics fm(painter.font());
    const int currentDay = today();
    // The middle day names the month shown. With 42 days that is the 22nd; the leading days of the
    // previous month, fewer than a week in a month grid, cannot reach it.
    const int month = days_.empty() ? 0 : toQDate(days_[days_.size() / 2]).month();
    for (std::size_t g = 0; g < resourceCaptions_.size(); ++g) {
        painter.fillRect(resourceCaptions_[g].adjusted(1, 1, -1, 0), QColor(0xCF, 0xDC, 0xF0));
        painter.setPen(kText);
        QFont bold = painter.font();
        bold.setBold(true);
        painter.save();
        painter.setFont(bold);
        painter.drawText(resourceCaptions_[g], Qt::AlignCenter, resourceName(captionResources_[g]));
        painter.restore();
    }
    for (const Cell& cell : cells_) {
        const QRectF& r = cell.rect;
        const bool otherMonth = kind_ == Kind::Weeks && toQDate(cell.day).month() != month;
        painter.fillRect(r, otherMonth ? kOtherMonth : QColor(Qt::white));
        // Before the caption, so an opaque caption covers the selection, while the transparent
        // captions of the weeks view let it through.
        if (isSelectedCell(cell.day, cell.day + 1, cell.resource, true))
            painter.fillRect(r, kSelection);
        // Day caption.
        const QRectF caption(r.left(), r.top(), r.width(), lineHeight_);
        painter.fillRect(caption.adjusted(1, 1, 0, 0),
                         cell.day == currentDay
                             ? kToday
                             : (kind_ == Kind::Week ? kCaption : QColor(Qt::transparent)));
        painter.setPen(kText);
        QString text;
        if (kind_ == Kind::Week) {
            text = formatLongDay(cell.day);
        } else {
            const QDate date = toQDate(cell.day);
            // The month is named where it changes and in the first cell; elsewhere the number is
            // enough.
            text = date.day() == 1 || cell.day == days_.front()
                       ? QLocale().toString(date, QStringLiteral("MMM d"))
                       : QString::number(date.day());
        }
        painter.drawText(caption.adjusted(4, 0, -4, 0),
                         kind_ == Kind::Week ? Qt::AlignRight | Qt::AlignVCenter
                                             : Qt::AlignRight | Qt::AlignVCenter,
                         text);
        painter.setPen(kGrid);
        painter.drawRect(r.adjusted(0, 0, 0, 0));
    }
    if (kind_ == Kind::Weeks && !cells_.empty()) {
        // Weekday names over the columns of each group.
        const double top = resourceCaptions_.empty() ? 0 : resourceCaptions_.front().bottom();
        // A name cut off reads as a different word: where one long name does
        // not fit its column, every column shows the short ones.
        QLocale::FormatType nameFormat = QLocale::LongFormat;
        // The columns are equally wide, so the first cell stands for all of them; 4 pixels are
        // kept free.
        for (int weekday = 1; weekday <= 7; ++weekday) {
            if (painter.fontMetrics().horizontalAdvance(QLocale().dayName(weekday)) >
                cells_.front().rect.width() - 4)
                nameFormat = QLocale::ShortFormat;
        }
        for (std::size_t i = 0;
             i < cells_.size() && i < 7 * std::max<std::size_t>(1, resourceCaptions_.size()) * 6;
             ++i) {
            const Cell& cell = cells_[i];
            // Only cells of the first week carry a name above them; later weeks of the same group
            // are passed over.
            if (cell.day - days_.front() >= 7)
                continue;
            const QRectF h(cell.rect.left(), top, cell.rect.width(), headerHeight_);
            painter.fillRect(h, kHeader);
            painter.setPen(kText);
            painter.drawText(h, Qt::AlignCenter,
                             QLocale().dayName(toQDate(cell.day).dayOfWeek(), nameFormat));
            painter.setPen(kGrid);
            painter.drawRect(h);
        }
    }
    // Events come after all cells, so a bar across several days is not cut by the backgrounds of
    // its neighbours.
    for (const EventRect& r : rects_) {
        const LayoutItem& item = items_[r.item];
        EventPaintStyle style;
        style.clone = item.clone;
        style.cloneConflict = item.conflict;
        style.ghost = item.ghost;
        const DisplayEvent& e = eventOf(item);
        style.compact = !e.longEvent;
        // The rectangle does not record its day, so the cell under its centre tells it. For a bar
        // this may be a day in the middle, which does no harm because long events have no time
        // text.
        const int day = [&] {
            for (const Cell& cell : cells_)
                if (cell.rect.contains(r.rect.center()))
                    return cell.day;
            return dayOf(item.start);
        }();
        style.timeText = timeText(item, day);
        style.continuesLeft = !r.startEdge;
        style.continuesRight = !r.finishEdge;
        painter_.paint(painter, r.rect, e, style);
    }
    // The marks come last, so that no event covers them.
    for (const Cell& cell : cells_) {
        if (cell.hidden > 0) {
            const QRectF mark(cell.rect.right() - 18, cell.rect.bottom() - 14, 16, 12);
            painter.setPen(kText);
            painter.setBrush(QColor(0xFF, 0xF4, 0xD6));
            painter.drawRoundedRect(mark, 3, 3);
            painter.drawText(mark, Qt::AlignCenter, QStringLiteral("▾"));
            // Without this, the next rectangle drawn would be filled with the mark's colour.
            painter.setBrush(Qt::NoBrush);
        }
    }
    Q_UNUSED(fm);
}

} // namespace kelmo
