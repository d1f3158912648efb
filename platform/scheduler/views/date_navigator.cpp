/*
 * Draws a grid of month panes and turns mouse input into a set of selected day numbers. The panes
 * are computed anew from the widget size and font whenever they are needed, and painting and hit
 * testing share them, so a click meets what was drawn. The arrow rectangles are the exception:
 * painting stores them and the next mouse press reads them. A plain click starts a drag and
 * reports the selection on release, while week and Ctrl clicks report it at once.
 */
#include "platform/scheduler/views/date_navigator.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace kelmo {

namespace {
const QColor kCaption(0xCF, 0xDC, 0xF0);
const QColor kText(0x20, 0x30, 0x50);
const QColor kOtherMonthText(0xA0, 0xA8, 0xB8);
const QColor kSelected(0x00, 0x54, 0xE3);
const QColor kToday(0xD0, 0x40, 0x20);

int monthStartOf(int day) {
    const QDate d = toQDate(day);
    return fromQDate(QDate(d.year(), d.month(), 1));
}
// monthStart must be the first of a month. QDate::addMonths shortens days that do not exist, so 31
// January plus one month would give the end of February.
int addMonths(int monthStart, int months) {
    return fromQDate(toQDate(monthStart).addMonths(months));
}
} // namespace

TSchedulerDateNavigator::TSchedulerDateNavigator(QWidget* parent)
    : QWidget(parent), firstMonth_(monthStartOf(today())) {
    setObjectName(QStringLiteral("DateNavigator"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TSchedulerDateNavigator::setRowCount(int rows) {
    // At least one row, so that the size hint never loses its height.
    rows_ = std::max(1, rows);
    updateGeometry();
    update();
}

void TSchedulerDateNavigator::setFirstDayOfWeek(int weekday) {
    firstDayOfWeek_ = weekday;
    update();
}

void TSchedulerDateNavigator::setEventDays(EventDaysQuery query) {
    eventDaysQuery_ = std::move(query);
    update();
}

void TSchedulerDateNavigator::setFirstMonth(int day) {
    firstMonth_ = monthStartOf(day);
    update();
}

void TSchedulerDateNavigator::makeVisible(int day) {
    const int month = monthStartOf(day);
    // With two panes from March, April is the last month shown; asking for May makes May the first
    // pane. A month already on show moves nothing.
    const int shown = static_cast<int>(panes().size());
    if (month < firstMonth_ || month > addMonths(firstMonth_, shown - 1))
        setFirstMonth(month);
}

void TSchedulerDateNavigator::setSelection(const std::set<int>& days) {
    selection_ = days;
    // The set is sorted, so this is the earliest selected day. The signal is not sent from here;
    // it is kept for changes made with the mouse.
    if (!days.empty())
        makeVisible(*days.begin());
    update();
}

QSize TSchedulerDateNavigator::paneSize() const {
    const QFontMetrics fm(font());
    // Eight columns of this width make a pane: one for the week selector and seven for the days.
    const int cell = fm.horizontalAdvance(QStringLiteral("000")) + 2;
    // The caption, then seven lines for the day names and six weeks, then a margin. With a font
    // height of 15 this is 23 + 126 + 6 = 155.
    return QSize(cell * 8 + 8, fm.height() + 8 + (fm.height() + 3) * 7 + 6);
}

QSize TSchedulerDateNavigator::sizeHint() const {
    const QSize pane = paneSize();
    return QSize(pane.width(), pane.height() * rows_);
}

std::vector<TSchedulerDateNavigator::Pane> TSchedulerDateNavigator::panes() const {
    std::vector<Pane> result;
    const QSize size = paneSize();
    // One column remains even when the widget is narrower than a pane. rows_ is only a minimum: a
    // taller widget shows more months.
    const int columns = std::max(1, width() / size.width());
    const int rows = std::max(rows_, height() / size.height());
    const QFontMetrics fm(font());
    const double captionHeight = fm.height() + 8;
    const double left0 = (width() - columns * size.width()) / 2.0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRectF rect(left0 + c * size.width(), r * size.height(), size.width(),
                              size.height());
            // The first eighth of the pane is left free for the week selector, and the grid starts
            // below the caption and the day names.
            const QRectF days(rect.left() + size.width() / 8.0,
                              rect.top() + captionHeight + fm.height() + 3,
                              size.width() * 7 / 8.0 - 4, (fm.height() + 3) * 6);
            // Months run along a row before going down: with two columns, the first pane of the
            // second row is two months after firstMonth_. Painting relies on this order, taking
            // the front pane as the earliest and the back pane as the latest.
            result.push_back({addMonths(firstMonth_, r * columns + c), rect, days});
        }
    }
    return result;
}

int TSchedulerDateNavigator::gridStart(int monthStart) const {
    // Hit testing and painting both take the top left cell from here, which keeps a click on the
    // number the user sees.
    return weekStart(monthStart, firstDayOfWeek_);
}

int TSchedulerDateNavigator::dayAt(const QPointF& pos, bool* weekSelector) const {
    for (const Pane& pane : panes()) {
        const double cellW = pane.days.width() / 7;
        const double cellH = pane.days.height() / 6;
        // The grid widened to the left edge of the pane, so that the selector strip beside each
        // week is hit as well.
        const QRectF withWeeks(pane.rect.left(), pane.days.top(),
                               pane.days.right() - pane.rect.left(), pane.days.height());
        if (!withWeeks.contains(pos))
            continue;
        const int row = int((pos.y() - pane.days.top()) / cellH);
        const bool selector = pos.x() < pane.days.left();
        if (weekSelector)
            *weekSelector = selector;
        // The selector yields column 0, the first day of its week. The clamp is for the right
        // edge, which QRectF::contains accepts and where the division gives 7.
        const int column =
            selector ? 0 : std::clamp(int((pos.x() - pane.days.left()) / cellW), 0, 6);
        return gridStart(pane.monthStart) + row * 7 + column;
    }
    return -1;
}

void TSchedulerDateNavigator::shiftMonths(int months) {
    firstMonth_ = addMonths(firstMonth_, months);
    update();
}

void TSchedulerDateNavigator::mousePressEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // The arrows are tested before the mouse button, so they answer to any button. Before the
    // first paint both rectangles are empty and contain no point.
    if (previousArrow_.contains(pos)) {
        shiftMonths(-1);
        return;
    }
    if (nextArrow_.contains(pos)) {
        shiftMonths(1);
        return;
    }
    bool week = false;
    const int day = dayAt(pos, &week);
    if (day < 0 || event->button() != Qt::LeftButton)
        return;
    if (week) {
        // A week replaces the selection. Without an anchor, a following mouse move cannot extend
        // it.
        selection_.clear();
        for (int d = 0; d < 7; ++d)
            selection_.insert(day + d);
        anchor_ = -1;
    } else if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl toggles the day: erase returns 0 when it was not selected, and only then is it
        // added. Removing the last day leaves the selection empty.
        if (!selection_.erase(day))
            selection_.insert(day);
        anchor_ = -1;
    } else {
        selection_ = {day};
        anchor_ = day;
        dragging_ = true;
    }
    update();
    // A plain click has just set dragging_, and its signal waits for the release, so a drag over
    // many days reports once.
    if (!dragging_)
        emit selectionChanged();
}

void TSchedulerDateNavigator::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || anchor_ < 0)
        return;
    const int day = dayAt(event->position());
    if (day < 0)
        return;
    // The range is built again from the anchor on every move, so dragging back towards the anchor
    // drops days. It stops at 42 days, counted from the earlier end.
    selection_.clear();
    for (int d = std::min(anchor_, day); d <= std::max(anchor_, day) && selection_.size() < 42; ++d)
        selection_.insert(d);
    update();
}

void TSchedulerDateNavigator::mouseReleaseEvent(QMouseEvent*) {
    if (dragging_) {
        dragging_ = false;
        emit selectionChanged();
    }
}

void TSchedulerDateNavigator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const std::vector<Pane> all = panes();
    // Cleared first, so that without a query no day is bold.
    eventDays_.clear();
    // From the first cell of the first pane to the last cell of the last one: six weeks of seven
    // days end 41 days after they start.
    if (eventDaysQuery_ && !all.empty())
        eventDays_ = eventDaysQuery_(gridStart(all.front().monthStart),
                                     gridStart(all.back().monthStart) + 41);
    // A lone pane is both first and last and gets both arrows.
    for (std::size_t i = 0; i < all.size(); ++i)
        paintPane(painter, all[i], i == 0, i + 1 == all.size());
}

void TSchedulerDateNavigator::paintPane(QPainter& painter, const Pane& pane, bool first,
                                          bool last) {
    const QFontMetrics fm(font());
    const QDate month = toQDate(pane.monthStart);
    const double captionHeight = fm.height() + 8;
    const QRectF caption(pane.rect.left() + 1, pane.rect.top() + 1, pane.rect.width() - 2,
                         captionHeight - 2);
    painter.fillRect(caption, kCaption);
    painter.setPen(kText);
    painter.drawText(caption, Qt::AlignCenter,
                     QLocale().toString(month, QStringLiteral("MMMM yyyy")));
    if (first) {
        // Kept for mousePressEvent; it must cover the same area as the arrow drawn.
        previousArrow_ = QRectF(caption.left(), caption.top(), captionHeight, caption.height());
        painter.drawText(previousArrow_, Qt::AlignCenter, QStringLiteral("◀"));
    }
    if (last) {
        nextArrow_ =
            QRectF(caption.right() - captionHeight, caption.top(), captionHeight, caption.height());
        painter.drawText(nextArrow_, Qt::AlignCenter, QStringLiteral("▶"));
    }

    // The content: the owner may paint the pane's background first.
    const QRectF content(pane.rect.left(), caption.bottom() + 1, pane.rect.width(),
                         pane.rect.bottom() - caption.bottom() - 1);
    bool done = false;
    if (OnCustomDrawContent) {
        TDateNavigatorDrawInfo info;
        info.rect = content;
        info.month = month.month();
        info.year = month.year();
        info.font = font();
        // Whatever pen, font or transform the hook leaves behind is undone before the days are
        // drawn.
        painter.save();
        OnCustomDrawContent(this, painter, info, done);
        painter.restore();
    }
    Q_UNUSED(done); // days are drawn over the owner's background either way

    const double cellW = pane.days.width() / 7;
    const double cellH = pane.days.height() / 6;
    // Day-name captions.
    for (int c = 0; c < 7; ++c) {
        // Days count from 0 for Sunday. With a first day of 1 the columns are 1 to 6 and then 0.
        const int weekday = (firstDayOfWeek_ + c) % 7;
        TDateNavigatorDrawInfo info;
        info.rect = QRectF(pane.days.left() + c * cellW, pane.days.top() - fm.height() - 3, cellW,
                           fm.height() + 2);
        info.column = c;
        info.font = font();
        info.textColor = kText;
        bool captionDone = false;
        painter.save();
        if (OnCustomDrawDayCaption)
            OnCustomDrawDayCaption(this, painter, info, captionDone);
        // A hook that leaves done false may still have changed the font or colour in info, and
        // these are used here. The changed text rectangle counts as well.
        if (!captionDone) {
            painter.setFont(info.font);
            painter.setPen(info.textColor);
            // QLocale numbers Sunday as 7, not 0.
            painter.drawText(
                info.rect, Qt::AlignCenter,
                QLocale().dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat).left(2));
        }
        painter.restore();
    }
    painter.setPen(kOtherMonthText);
    painter.drawLine(QPointF(pane.days.left(), pane.days.top() - 1),
                     QPointF(pane.days.right(), pane.days.top() - 1));

    // Day numbers.
    const int start = gridStart(pane.monthStart);
    const int currentDay = today();
    for (int i = 0; i < 42; ++i) {
        const int day = start + i;
        const QDate date = toQDate(day);
        // Comparing the month number is enough: 42 days cannot reach the same month of another
        // year.
        const bool inMonth = date.month() == month.month();
        const QRectF cell(pane.days.left() + (i % 7) * cellW, pane.days.top() + (i / 7) * cellH,
                          cellW, cellH);
        if (!inMonth) {
            // Days of the neighbouring months show only at the ends of the navigator.
            if (!((first && day < pane.monthStart) || (last && day > pane.monthStart)))
                continue;
        }
        TDateNavigatorDrawInfo info;
        info.rect = cell;
        info.date = day;
        info.month = month.month();
        info.year = month.year();
        // A neighbouring month's day is not marked here even when it is in the selection.
        info.selected = inMonth && selection_.count(day);
        info.font = font();
        // Set before the hook runs, so a hook sees which days hold events and can alter the font.
        info.font.setBold(eventDays_.count(day) > 0);
        info.textColor = inMonth ? kText : kOtherMonthText;
        if (info.selected) {
            info.brush = kSelected;
            info.textColor = Qt::white;
        }
        bool dayDone = false;
        painter.save();
        if (OnCustomDrawDayNumber && inMonth)
            OnCustomDrawDayNumber(this, painter, info, dayDone);
        if (!dayDone) {
            // The brush is a default QColor, and so invalid, unless the day is selected or the
            // hook sets one; then the background stays as it is.
            if (info.brush.isValid())
                painter.fillRect(cell.adjusted(1, 0, -1, 0), info.brush);
            painter.setFont(info.font);
            painter.setPen(info.textColor);
            painter.drawText(cell, Qt::AlignCenter, QString::number(date.day()));
            // Drawn after the fill, so today's frame stays visible on a selected day. A hook that
            // sets done has to mark today itself.
            if (day == currentDay) {
                painter.setPen(QPen(kToday, 1));
                // An outline reaches one pixel further right and down than a fill of the same
                // rectangle, hence the tighter adjustment.
                painter.drawRect(cell.adjusted(1, 0, -2, -1));
            }
        }
        painter.restore();
    }
}

} // namespace kelmo
