#pragma once
// One abstract view over the event cache. Views lay out and paint what the
// cache holds and turn the user's mouse and keys into intents (open, create,
// rename, move, size, delete) that they hand to their host, the control; the
// control changes the store. Drawing code never changes data.
#include "platform/scheduler/control/event_cache.h"
#include "platform/scheduler/control/scheduler_types.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace kelmo {

// What the arrow keys, Page Up/Down and Home ask of the shown dates.
enum class SchedulerStep { PreviousDay, NextDay, PreviousPage, NextPage, Today };

class SchedulerViewHost {
public:
    virtual ~SchedulerViewHost() = default;
    virtual void openEvent(int index) = 0;
    virtual void newEvent(double start, double finish, bool allDay, int resource) = 0;
    virtual void createInPlace(double start, double finish, bool allDay, int resource,
                               const QString& caption) = 0;
    virtual void renameInPlace(int index, const QString& caption) = 0;
    // Whether the drag may begin (the before signal has been sent then).
    virtual bool beginDrag(int index, bool sizing) = 0;
    // The dragged event would now be here, moved from one resource to
    // another (-1: none); whether it collides there.
    virtual bool dragMoved(double start, double finish, int fromResource, int toResource) = 0;
    virtual void endDrag(int index, bool sizing, bool accepted, double start, double finish,
                         int fromResource, int toResource) = 0;
    virtual void deleteSelected() = 0;
    virtual void eventPopup(int index, const QPoint& globalPos) = 0;
    virtual void contentPopup(const QPoint& globalPos) = 0;
    virtual void timeRulerPopup(const QPoint& globalPos) = 0;
    virtual void goToDay(int day) = 0;
    virtual void stepDates(SchedulerStep step) = 0;
    virtual void viewSelectionChanged() = 0;
    // Makes the copies that waited while the control was not shown; whether
    // it did (the view is laid out on them then).
    virtual bool catchUp() = 0;
};

// The time cell under a point.
struct SchedulerCell {
    bool valid = false;
    double start = 0;
    double finish = 0;
    int resource = -1; // index into the cache's resources; -1 none
    bool allDay = false;
};

// One event placed by a layout: the cache's event at index, or its clone at
// the place a drag would put it.
struct LayoutItem {
    int index;
    double start;
    double finish;
    bool clone = false;
    bool ghost = false;    // the original of an event being dragged
    int resource = -1;     // a clone moved to another resource
    bool conflict = false; // a clone that collides where it is
};

// The days a placed item covers.
struct ItemSpan {
    int first;
    int last;
    bool longEvent;
    int firstDay() const { return first; }
    int lastDay() const { return last; }
};
ItemSpan spanOf(const LayoutItem& item, const DisplayEvent& event);

struct EventRect {
    int item; // position in items()
    QRectF rect;
    bool vertical = false;  // times run downwards: sized at the top and bottom edges
    bool startEdge = false; // the event's own start lies in this rect
    bool finishEdge = false;
};

class SchedulerView : public QWidget {
    Q_OBJECT
public:
    SchedulerView(SchedulerViewHost& host, SchedulerEventCache& cache,
                  const SchedulerViewOptions& options,
                  const TSchedulerEventOperations& operations, QWidget* parent = nullptr);

    // The days shown and the resources of the current page (indexes into the
    // cache's resources; empty when there are none to group by).
    void setDays(std::vector<int> days);
    const std::vector<int>& days() const { return days_; }
    void setPageResources(std::vector<int> resources);
    // Computes what the span depends on (the columns of a time grid).
    virtual void prepareSpan() {}
    // The span whose events the view needs.
    virtual void visibleSpan(double& start, double& finish) const;

    // Lays out and repaints after a change of the cache or the options.
    void refresh();
    // Renders into any paint device of the view's size (benchmarks, printing).
    void render(QPainter& painter);
    void relayout();

    const std::vector<LayoutItem>& items() const { return items_; }
    const std::vector<EventRect>& eventRects() const { return rects_; }
    // The rect of the cache's event at index, for tests and menus.
    QRectF rectOfEvent(int index) const;
    // Cell selection of the view.
    bool hasRangeSelection() const { return selection_.valid; }
    const SchedulerCell& rangeSelection() const { return selection_; }
    virtual SchedulerCell cellAt(const QPointF& pos) const = 0;
    // The whole text of the event box at pos when the box is too small to
    // show it; empty elsewhere.
    QString toolTipAt(const QPointF& pos) const;
    bool dragging() const { return mode_ == Mode::Moving || mode_ == Mode::Sizing; }

protected:
    virtual void layoutView() = 0;
    virtual void paintView(QPainter& painter) = 0;
    // Where the in-place editor of a new event goes.
    virtual QRectF rangeRect(const SchedulerCell& range) const = 0;
    // The cells a drag snaps to: whole days in day cells, rows of the time scale.
    virtual double snap() const { return 1.0; }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the point is on a time ruler (which has its own pop-up menu).
    virtual bool onTimeRuler(const QPointF&) const { return false; }

    void addRect(int item, const QRectF& rect, bool vertical, bool startEdge, bool finishEdge);
    const DisplayEvent& eventOf(const LayoutItem& item) const { return cache_.at(item.index); }
    bool inResource(const LayoutItem& item, int resource) const;
    // The resource index shown at a column position of the page.
    int pageResourceCount() const {
        return std::max<int>(1, static_cast<int>(pageResources_.size()));
    }
    int pageResource(int i) const { return pageResources_.empty() ? -1 : pageResources_[i]; }
    QString resourceName(int resource) const;
    bool isSelectedCell(double start, double finish, int resource, bool allDay) const;

    SchedulerViewHost& host_;
    SchedulerEventCache& cache_;
    const SchedulerViewOptions& options_;
    const TSchedulerEventOperations& operations_;
    std::vector<int> days_;
    std::vector<int> pageResources_;
    std::vector<LayoutItem> items_;
    std::vector<EventRect> rects_;

private:
    enum class Mode { None, PressEvent, Selecting, Moving, Sizing };
    enum class Grip { Body, StartEdge, FinishEdge };
    const EventRect* hitRect(const QPointF& pos) const;
    Grip gripAt(const EventRect& rect, const QPointF& pos) const;
    void buildItems();
    void startDrag();
    void updateDrag(const QPointF& pos);
    void finishDrag(bool accepted);
    void startInPlace(const QString& text, int renameIndex);
    void finishInPlace(bool accepted);

    Mode mode_ = Mode::None;
    Grip grip_ = Grip::Body;
    QPointF pressPos_;
    int pressIndex_ = -1;
    SchedulerCell pressCell_;
    double dragStart_ = 0;
    double dragFinish_ = 0;
    int dragResource_ = -1;
    bool dragConflict_ = false;
    SchedulerCell selection_;
    SchedulerCell anchor_;
    QPointer<QLineEdit> inPlace_;
    int inPlaceRename_ = -1;
    SchedulerCell inPlaceRange_;
};

} // namespace kelmo
