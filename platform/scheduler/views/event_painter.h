#pragma once
// How one event looks in every view: a box in its label colour with the
// show-time-as bar, its images, times, caption and location, and marks for
// selection, conflicts, recurrence and dragging.
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace kelmo {

struct DisplayEvent;

struct EventPaintStyle {
    bool vertical = false; // a box of the day view: text wraps, the state bar is on the left
    bool clone = false;    // follows the mouse
    bool ghost = false;    // the place an event being dragged leaves
    QString timeText;      // empty: no times
    bool continuesLeft = false;
    bool continuesRight = false;
    bool compact = false;       // a one-line entry of a day cell: no box unless labelled
    bool cloneConflict = false; // a clone collides where it is
};

class EventPainter {
public:
    // Narrower boxes show no text.
    static constexpr double kMinTextWidth = 18;
    explicit EventPainter(const QList<QPixmap>* images) : images_(images) {}
    void paint(QPainter& painter, const QRectF& rect, const DisplayEvent& event,
               const EventPaintStyle& style) const;
    static QColor stateColor(int state);

private:
    const QList<QPixmap>* images_;
};

} // namespace kelmo
