/*
 * Turns the cached events into items and rectangles, and runs the mouse and keyboard as one state
 * machine over them. relayout rebuilds items_ and then rects_ through the subclass's layoutView,
 * and hit tests and tool tips read these until the next rebuild. A press on an event records its
 * index, grip and cell; enough movement turns it into a drag, and release or Escape ends it
 * through the host. A press on an empty cell starts a range, from which a new event can be made.
 * The cache's selection is changed here directly, while changes to events go to the host.
 */
#include "platform/scheduler/views/scheduler_view.h"

#include "platform/scheduler/control/scheduler_dates.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelmo {

namespace {
// Pixels from the edge of a box within which a press sizes the event instead of moving it.
constexpr double kEdgeGrip = 4.0;
} // namespace

ItemSpan spanOf(const LayoutItem& item, const DisplayEvent& event) {
    const int first = dayOf(item.start);
    int last = dayOf(item.finish);
    // Times are days with a fraction, so a finish at midnight already counts as the next day. An
    // item from 10.5 to 12.0 covers days 10 and 11, not 12. An item of no length at midnight keeps
    // its own day, as finish is not after start.
    if (item.finish > item.start && item.finish - last < 1e-7)
        last = std::max(last - 1, first);
    return {first, last, event.longEvent};
}

// The four references are kept, not copied, so their objects must outlive the view.
SchedulerView::SchedulerView(SchedulerViewHost& host, SchedulerEventCache& cache,
                             const SchedulerViewOptions& options,
                             const TSchedulerEventOperations& operations, QWidget* parent)
    : QWidget(parent), host_(host), cache_(cache), options_(options), operations_(operations) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive without a button held, or the cursor could not change over an edge that
    // can be sized.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintView has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Drops the cell range, which belonged to the old days. Nothing is laid out here; refresh has to
// follow.
void SchedulerView::setDays(std::vector<int> days) {
    days_ = std::move(days);
    selection_ = {};
}

void SchedulerView::setPageResources(std::vector<int> resources) {
    pageResources_ = std::move(resources);
}

void SchedulerView::visibleSpan(double& start, double& finish) const {
    start = days_.empty() ? 0 : days_.front();
    // The span ends one second before the midnight that closes the last day: days 10 to 12 give
    // 10.0 to 12.99999.
    finish = days_.empty() ? 0 : days_.back() + 1 - 1.0 / 86400;
}

void SchedulerView::refresh() {
    // A press on an event that the rebuild replaced starts no drag.
    if (mode_ == Mode::PressEvent)
        mode_ = Mode::None;
    relayout();
    update();
}

// The order matters: each rect holds a position in items_, so the items come first and the old
// rects go before layoutView adds new ones. Any EventRect pointer from hitRect is stale
// afterwards.
void SchedulerView::relayout() {
    buildItems();
    rects_.clear();
    layoutView();
}

void SchedulerView::render(QPainter& painter) {
    paintView(painter);
}

void SchedulerView::buildItems() {
    items_.clear();
    // One place more than the events, for the clone of a drag.
    items_.reserve(cache_.count() + 1);
    for (int i = 0; i < cache_.count(); ++i) {
        const DisplayEvent& e = cache_.at(i);
        items_.push_back({i, e.start, e.finish, false, dragging() && i == pressIndex_, -1});
    }
    // The clone is appended last, so the positions of the other items still equal their cache
    // indexes. The bounds are tested because the cache may have shrunk since the press.
    if (dragging() && pressIndex_ >= 0 && pressIndex_ < cache_.count())
        items_.push_back(
            {pressIndex_, dragStart_, dragFinish_, true, false, dragResource_, dragConflict_});
}

void SchedulerView::addRect(int item, const QRectF& rect, bool vertical, bool startEdge,
                            bool finishEdge) {
    rects_.push_back({item, rect, vertical, startEdge, finishEdge});
}

bool SchedulerView::inResource(const LayoutItem& item, int resource) const {
    // A clone with a resource shows under that one alone, even when its event is shared with
    // several. With -1 it follows the event like any other item.
    if (item.clone && item.resource >= 0)
        return item.resource == resource;
    return eventOf(item).sharedWith(resource);
}

QString SchedulerView::resourceName(int resource) const {
    const auto& resources = cache_.resources();
    return resource >= 0 && resource < static_cast<int>(resources.size()) ? resources[resource].name
                                                                          : QString();
}

// An event split over several rects yields the first one added. The result is empty when the event
// has no rect in this layout.
QRectF SchedulerView::rectOfEvent(int index) const {
    for (const EventRect& r : rects_) {
        const LayoutItem& item = items_[r.item];
        if (item.index == index && !item.clone)
            return r.rect;
    }
    return {};
}

// True for a cell wholly inside the selected range. The tolerance of 1e-9 days, under a tenth of a
// millisecond, absorbs rounding in the day fractions.
bool SchedulerView::isSelectedCell(double start, double finish, int resource, bool allDay) const {
    return selection_.valid && selection_.allDay == allDay && selection_.resource == resource &&
           start >= selection_.start - 1e-9 && finish <= selection_.finish + 1e-9;
}

void SchedulerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintView(painter);
}

void SchedulerView::resizeEvent(QResizeEvent*) {
    // Views hidden behind the current one show other spans: they lay out when shown.
    if (isVisible())
        relayout();
}

// A control on a page that was not shown was resized unseen.
void SchedulerView::showEvent(QShowEvent*) {
    // catchUp returns true when the view has already been laid out on fresh copies, so a second
    // layout is spared.
    if (!host_.catchUp())
        relayout();
}

QString SchedulerView::toolTipAt(const QPointF& pos) const {
    const EventRect* hit = hitRect(pos);
    if (!hit)
        return {};
    const DisplayEvent& shown = eventOf(items_[hit->item]);
    QString text = shown.caption;
    if (!shown.location.isEmpty())
        text += QStringLiteral(" (") + shown.location + QLatin1Char(')');
    // The margins and icons of a box take about a line's height.
    const QFontMetricsF fm(font());
    const QRectF room = hit->rect.adjusted(fm.height(), 2, -4, -2);
    // The text is measured at the width of the box with almost unlimited height, so wrapped text
    // shows its full height. The width is kept at 1 or more because a narrow box can leave
    // negative room.
    const QRectF needed =
        fm.boundingRect(QRectF(0, 0, std::max(1.0, room.width()), 1e6),
                        hit->vertical ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine), text);
    // A box lower than one line is still granted a line's height, so low boxes do not bring up a
    // tip on that account alone.
    const bool fits = needed.width() <= room.width() &&
                      needed.height() <= std::max(room.height(), fm.height());
    return fits ? QString() : text;
}

bool SchedulerView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text, this);
    return true;
}

// Clones are skipped, so the box following the mouse never hides what lies beneath. The pointer
// leads into rects_ and holds only until the next relayout.
const EventRect* SchedulerView::hitRect(const QPointF& pos) const {
    // The last drawn is on top.
    for (auto it = rects_.rbegin(); it != rects_.rend(); ++it) {
        if (it->rect.contains(pos) && !items_[it->item].clone)
            return &*it;
    }
    return nullptr;
}

// Only an edge where the event really starts or finishes can be gripped, not a cut where it
// continues elsewhere. The start edge is tested first: in a box 6 pixels high, a press 3 pixels
// down sizes the start.
SchedulerView::Grip SchedulerView::gripAt(const EventRect& rect, const QPointF& pos) const {
    const QRectF& r = rect.rect;
    if (rect.vertical) {
        if (rect.startEdge && pos.y() < r.top() + kEdgeGrip)
            return Grip::StartEdge;
        if (rect.finishEdge && pos.y() > r.bottom() - kEdgeGrip)
            return Grip::FinishEdge;
    } else {
        if (rect.startEdge && pos.x() < r.left() + kEdgeGrip)
            return Grip::StartEdge;
        if (rect.finishEdge && pos.x() > r.right() - kEdgeGrip)
            return Grip::FinishEdge;
    }
    return Grip::Body;
}

void SchedulerView::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // The open editor is committed before the hit test, since the host may change events in
    // response and the index below must fit the result.
    if (inPlace_)
        finishInPlace(true);
    const QPointF pos = event->position();
    pressPos_ = pos;
    pressCell_ = cellAt(pos);
    if (const EventRect* hit = hitRect(pos)) {
        const int index = items_[hit->item].index;
        const Qt::KeyboardModifiers mods = event->modifiers();
        const bool toggle = mods & Qt::ControlModifier;
        const bool add = mods & Qt::ShiftModifier;
        if (event->button() != Qt::LeftButton && cache_.at(index).selected) {
            // A right click keeps a multiple selection for the menu.
        } else {
            cache_.select(index, add, toggle);
        }
        selection_ = {};
        pressIndex_ = index;
        grip_ = gripAt(*hit, pos);
        mode_ = event->button() == Qt::LeftButton ? Mode::PressEvent : Mode::None;
        host_.viewSelectionChanged();
        update();
        return;
    }
    pressIndex_ = -1;
    if (!cache_.selectedIndexes().empty()) {
        cache_.clearSelection();
        host_.viewSelectionChanged();
    }
    // A left press always begins a new range here. Another button keeps a range it falls inside,
    // so that a menu can act on it.
    if (pressCell_.valid && (event->button() == Qt::LeftButton ||
                             !isSelectedCell(pressCell_.start, pressCell_.finish,
                                             pressCell_.resource, pressCell_.allDay))) {
        selection_ = pressCell_;
        anchor_ = pressCell_;
        mode_ = event->button() == Qt::LeftButton ? Mode::Selecting : Mode::None;
    }
    update();
}

void SchedulerView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    switch (mode_) {
    case Mode::PressEvent:
        if ((pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
            startDrag();
        // startDrag may have been refused. If not, the movement that passed the threshold is
        // applied at once.
        if (dragging())
            updateDrag(pos);
        return;
    case Mode::Moving:
    case Mode::Sizing:
        updateDrag(pos);
        return;
    case Mode::Selecting: {
        const SchedulerCell cell = cellAt(pos);
        // A range stays in one resource and in either the all-day or the timed cells. It joins the
        // anchor with the current cell: from 9:00-9:30 to 11:00-11:30 selects 9:00-11:30, and
        // going up to 8:00-8:30 selects 8:00-9:30.
        if (cell.valid && cell.allDay == anchor_.allDay && cell.resource == anchor_.resource) {
            selection_.start = std::min(anchor_.start, cell.start);
            selection_.finish = std::max(anchor_.finish, cell.finish);
            update();
        }
        return;
    }
    case Mode::None:
        break;
    }
    // The cursor tells where an event can be sized.
    const EventRect* hit = hitRect(pos);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hit && operations_.canSize() && gripAt(*hit, pos) != Grip::Body)
        shape = hit->vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
}

void SchedulerView::mouseReleaseEvent(QMouseEvent*) {
    if (dragging()) {
        finishDrag(true);
        return;
    }
    if (mode_ == Mode::Selecting)
        host_.viewSelectionChanged();
    mode_ = Mode::None;
}

void SchedulerView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF pos = event->position();
    // Ends the press state, so that moving on from a double click starts no drag or range.
    mode_ = Mode::None;
    if (const EventRect* hit = hitRect(pos)) {
        host_.openEvent(items_[hit->item].index);
        return;
    }
    const SchedulerCell cell = cellAt(pos);
    if (!cell.valid)
        return;
    const SchedulerCell range =
        isSelectedCell(cell.start, cell.finish, cell.resource, cell.allDay) ? selection_ : cell;
    host_.newEvent(range.start, range.finish, range.allDay, range.resource);
}

void SchedulerView::startDrag() {
    const bool sizing = grip_ != Grip::Body;
    // A forbidden or refused drag falls back to None, so later moves do not ask again until the
    // next press.
    if (sizing ? !operations_.canSize() : !operations_.canMove()) {
        mode_ = Mode::None;
        return;
    }
    // Only one event follows the mouse: the one pressed.
    cache_.select(pressIndex_, false, false);
    if (!host_.beginDrag(pressIndex_, sizing)) {
        mode_ = Mode::None;
        return;
    }
    // The drag begins at the event's own times. These fields are filled before mode_ changes,
    // because buildItems reads them once dragging() is true.
    const DisplayEvent& e = cache_.at(pressIndex_);
    dragStart_ = e.start;
    dragFinish_ = e.finish;
    dragResource_ = pressCell_.resource;
    dragConflict_ = e.conflict;
    mode_ = sizing ? Mode::Sizing : Mode::Moving;
    relayout();
    update();
}

void SchedulerView::updateDrag(const QPointF& pos) {
    const SchedulerCell cell = cellAt(pos);
    // Outside the cells the clone stays at its last place.
    if (!cell.valid || !pressCell_.valid)
        return;
    const DisplayEvent& e = cache_.at(pressIndex_);
    const double step = snap();
    // Timed events stay among the times, all-day ones among the days.
    if (cell.allDay != pressCell_.allDay)
        return;
    if (mode_ == Mode::Moving) {
        // The distance is counted between cells, so the event keeps its length and its offset from
        // the grid. An event at 9:10-10:00 pressed in the 9:30 cell and moved to the 10:30 cell
        // lands at 10:10-11:00.
        const double delta = roundToMinute(cell.start - pressCell_.start);
        dragStart_ = e.start + delta;
        dragFinish_ = e.finish + delta;
        if (operations_.MovingBetweenResources && cell.resource >= 0)
            dragResource_ = cell.resource;
    } else if (grip_ == Grip::FinishEdge) {
        dragStart_ = e.start;
        // The event keeps at least one step: with 30-minute rows, 9:00-10:00 pulled up to the 8:00
        // row finishes at 9:30.
        dragFinish_ = std::max(cell.finish, roundToMinute(e.start + step));
        // An event already shorter than a step is not stretched by pulling inwards: 9:00-9:10
        // pulled to the 8:30-9:00 cell keeps 9:10.
        if (e.start + step > cell.finish && e.finish - e.start < step)
            dragFinish_ = e.finish;
    } else {
        dragFinish_ = e.finish;
        // The mirror of the finish edge: the start stays a step before the finish, unless the
        // event was shorter to begin with.
        dragStart_ = std::min(cell.start, roundToMinute(e.finish - step));
        if (e.finish - step < cell.start && e.finish - e.start < step)
            dragStart_ = e.start;
    }
    // The target resource is -1 while the event stays in the resource where it was pressed.
    dragConflict_ = host_.dragMoved(dragStart_, dragFinish_, pressCell_.resource,
                                    dragResource_ != pressCell_.resource ? dragResource_ : -1);
    relayout();
    update();
}

void SchedulerView::finishDrag(bool accepted) {
    const bool sizing = mode_ == Mode::Sizing;
    const int index = pressIndex_;
    // Leaving the drag mode first makes the relayout below drop the clone and the ghost.
    mode_ = Mode::None;
    const DisplayEvent& e = cache_.at(index);
    const int resource = dragResource_ != pressCell_.resource ? dragResource_ : -1;
    const bool changed = std::abs(dragStart_ - e.start) > 1e-9 ||
                         std::abs(dragFinish_ - e.finish) > 1e-9 || resource >= 0;
    relayout();
    update();
    // The host is told even of a cancelled or unchanged drag, so each successful beginDrag gets
    // its end. It comes last, when the view is back in its resting state.
    host_.endDrag(index, sizing, accepted && changed, dragStart_, dragFinish_, pressCell_.resource,
                  resource);
}

void SchedulerView::keyPressEvent(QKeyEvent* event) {
    // During a drag every key but Escape is swallowed, so the dates and the selection cannot
    // change under it.
    if (dragging()) {
        if (event->key() == Qt::Key_Escape)
            finishDrag(false);
        return;
    }
    const std::vector<int> selected = cache_.selectedIndexes();
    switch (event->key()) {
    case Qt::Key_Delete:
        if (!selected.empty())
            host_.deleteSelected();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected.size() == 1)
            host_.openEvent(selected.front());
        else if (selection_.valid)
            host_.newEvent(selection_.start, selection_.finish, selection_.allDay,
                           selection_.resource);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (event->modifiers() == Qt::NoModifier) {
            host_.stepDates(event->key() == Qt::Key_Left ? SchedulerStep::PreviousDay
                                                         : SchedulerStep::NextDay);
            return;
        }
        break;
    case Qt::Key_PageUp:
        host_.stepDates(SchedulerStep::PreviousPage);
        return;
    case Qt::Key_PageDown:
        host_.stepDates(SchedulerStep::NextPage);
        return;
    case Qt::Key_Home:
        host_.stepDates(SchedulerStep::Today);
        return;
    case Qt::Key_F2:
        // F2 edits the existing caption, whereas typing a character below replaces it.
        if (selected.size() == 1 && operations_.canInplaceEdit())
            startInPlace(cache_.at(selected.front()).caption, selected.front());
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The typed character becomes the editor's first text. With no event selected it starts a new
    // event in the selected range.
    if (selected.size() == 1 && operations_.canInplaceEdit())
        startInPlace(text, selected.front());
    else if (selected.empty() && selection_.valid && operations_.canCreate() &&
             operations_.canInplaceEdit())
        startInPlace(text, -1);
}

void SchedulerView::startInPlace(const QString& text, int renameIndex) {
    inPlaceRename_ = renameIndex;
    inPlaceRange_ = selection_;
    QRectF where = renameIndex >= 0 ? rectOfEvent(renameIndex) : rangeRect(selection_);
    // An event or range without a rect in the current layout opens no editor.
    if (where.isEmpty())
        return;
    where.setHeight(std::max<qreal>(where.height(), fontMetrics().height() + 6));
    // A tall box gets a one-line editor at its top: with a font 16 pixels high, a box of 100
    // becomes 24 and one of 40 stays as it is.
    if (where.height() > fontMetrics().height() * 3)
        where.setHeight(fontMetrics().height() + 8);
    inPlace_ = new QLineEdit(this);
    inPlace_->setObjectName(QStringLiteral("InplaceEdit"));
    inPlace_->setFrame(true);
    inPlace_->setGeometry(where.toAlignedRect());
    inPlace_->setText(text);
    inPlace_->installEventFilter(this);
    inPlace_->show();
    inPlace_->setFocus();
    // The cursor goes to the end, so that typing continues after the first character.
    inPlace_->end(false);
}

void SchedulerView::finishInPlace(bool accepted) {
    if (!inPlace_)
        return;
    QLineEdit* editor = inPlace_;
    // Cleared before hide and setFocus, because the loss of focus they cause would otherwise
    // commit a second time through eventFilter.
    inPlace_ = nullptr;
    const QString text = editor->text();
    editor->removeEventFilter(this);
    editor->hide();
    // Deletion is deferred because this can run inside the editor's own key or focus event.
    editor->deleteLater();
    setFocus();
    if (!accepted)
        return;
    if (inPlaceRename_ >= 0) {
        // The cache may have shrunk during the edit, so the index is tested again. An empty
        // caption is accepted for a rename but creates no new event.
        if (inPlaceRename_ < cache_.count() && text != cache_.at(inPlaceRename_).caption)
            host_.renameInPlace(inPlaceRename_, text);
    } else if (!text.trimmed().isEmpty()) {
        host_.createInPlace(inPlaceRange_.start, inPlaceRange_.finish, inPlaceRange_.allDay,
                            inPlaceRange_.resource, text);
    }
}

bool SchedulerView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == inPlace_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                finishInPlace(key != Qt::Key_Escape);
                // The key stops here, since the editor it was meant for is already closed.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the editor commits the text, just as Return does.
            finishInPlace(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SchedulerView::contextMenuEvent(QContextMenuEvent* event) {
    const QPointF pos = event->pos();
    if (onTimeRuler(pos)) {
        host_.timeRulerPopup(event->globalPos());
        return;
    }
    if (const EventRect* hit = hitRect(pos)) {
        // The ruler is tested before the events, and what remains gets the general menu.
        host_.eventPopup(items_[hit->item].index, event->globalPos());
        return;
    }
    host_.contentPopup(event->globalPos());
}

} // namespace kelmo
