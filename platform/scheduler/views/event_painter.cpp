/*
 * Paints a single event into a given rect, as a bar, a time box or a compact one-line entry
 * depending on the style. Very narrow rects get just a coloured box. Otherwise the layers go from
 * back to front: fill, state bar, border, marks and text, and each mark moves the left edge of the
 * text further right. The event supplies content and selection, while the style supplies what
 * depends on the place, such as clipped ends or a drag copy.
 */
#include "platform/scheduler/views/event_painter.h"

#include "platform/scheduler/control/event_cache.h"

#include <QPainter>
#include <QPainterPath>

namespace kelmo {

namespace {
const QColor kBorder(0x5D, 0x8C, 0xC9);
const QColor kSelectedBorder(0x1E, 0x3F, 0x8A);
const QColor kConflict(0xD0, 0x30, 0x30);
const QColor kDefaultFill(0xFF, 0xFF, 0xFF);
constexpr double kStateBar = 5;
} // namespace

// Any state other than 1 to 3 falls back to white, so an unknown value looks like free time.
QColor EventPainter::stateColor(int state) {
    switch (state) {
    case 1:
        return QColor(0x9F, 0xC3, 0xF0); // tentative
    case 2:
        return QColor(0x3A, 0x6E, 0xC8); // busy
    case 3:
        return QColor(0x80, 0x3C, 0xA0); // out of office
    default:
        return Qt::white; // free
    }
}

void EventPainter::paint(QPainter& painter, const QRectF& rect, const DisplayEvent& event,
                         const EventPaintStyle& style) const {
    if (rect.width() < 2 || rect.height() < 2)
        return;
    // A clone is judged by the flag in its style, since the flag in the event belongs to the event
    // itself and not to the copy.
    const bool conflict = style.clone ? style.cloneConflict : event.conflict;
    if (rect.width() < kMinTextWidth && !style.compact) {
        // Too narrow for words: the box, its state and its border say enough.
        const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillRect(box, event.label.isValid() ? event.label : kDefaultFill);
        painter.fillRect(
            QRectF(box.left(), box.top(), std::min<qreal>(3, box.width()), box.height()),
            stateColor(event.state));
        painter.setPen(event.selected || style.clone ? kSelectedBorder
                                                     : (conflict ? kConflict : kBorder));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        return;
    }
    painter.save();
    // Intersecting keeps the clip set by the caller, such as the time area of the day view. The
    // extra pixel on each side leaves room for the border.
    painter.setClipRect(rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    // A compact entry without label colour, selection or clone is plain text with no box or
    // border.
    const bool boxed = !style.compact || event.label.isValid() || event.selected || style.clone;
    QColor fill = event.label.isValid() ? event.label : kDefaultFill;
    if (style.compact && !boxed)
        fill = Qt::transparent;
    // The opacity applies to everything painted from here until restore().
    if (style.ghost)
        painter.setOpacity(0.45);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    if (boxed) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(box);
    }
    // Show time as: a bar on the left of a box, a dot before a one-line entry.
    QRectF text = rect.adjusted(3, 1, -3, -1);
    if (!style.compact) {
        const QRectF bar(box.left(), box.top(), kStateBar, box.height());
        painter.fillRect(bar, stateColor(event.state));
        // Tentative gets stripes in the busy colour over its own light one. The rectangle has no
        // outline because the box fill above left the pen at NoPen.
        if (event.state == 1) {
            painter.setBrush(QBrush(stateColor(2), Qt::BDiagPattern));
            painter.drawRect(bar);
        }
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 0));
        painter.drawLine(bar.topRight(), bar.bottomRight());
        text.setLeft(bar.right() + 3);
    }
    if (boxed) {
        painter.setBrush(Qt::NoBrush);
        QColor border = conflict ? kConflict : (style.compact ? fill.darker(130) : kBorder);
        double width = 1;
        if (event.selected || style.clone) {
            border = conflict ? kConflict : kSelectedBorder;
            width = 2;
        }
        // A pen is centred on its path, so the wider one is moved inwards to keep the same outer
        // edge. With the box edge at 0.5, width 1 covers 0 to 1; width 2 is drawn at 1.0 and
        // covers 0 to 2.
        QPen pen(border, width);
        if (style.clone)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawRect(
            box.adjusted(width / 2 - 0.5, width / 2 - 0.5, 0.5 - width / 2, 0.5 - width / 2));
    }
    // Marks on the left: continuation arrow, recurrence, reminder, images.
    const QFontMetricsF fm(painter.font());
    const double line = fm.height();
    // Running left edge of the next mark. Each mark that is drawn advances it by its own width
    // plus a gap, so absent marks leave no hole.
    double x = text.left();
    const double iconSize = std::min(line, 16.0);
    // Centres the icons on the first text line, even in a tall box: a line of 20 pixels puts a
    // 16-pixel icon 2 pixels down.
    const double iconTop = text.top() + (std::min(text.height(), line) - iconSize) / 2;
    painter.setPen(QColor(0x20, 0x20, 0x20));
    if (style.continuesLeft) {
        painter.drawText(QRectF(x, text.top(), fm.horizontalAdvance(QStringLiteral("◂")) + 1, line),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("◂"));
        x += fm.horizontalAdvance(QStringLiteral("◂")) + 2;
    }
    if (images_) {
        for (int image : event.images) {
            // Indexes outside the image list are skipped and take no room.
            if (image >= 0 && image < images_->size()) {
                painter.drawPixmap(QRectF(x, iconTop, iconSize, iconSize), images_->at(image),
                                   QRectF(images_->at(image).rect()));
                x += iconSize + 2;
            }
        }
    }
    if (event.type == etOccurrence || event.type == etCustom) {
        // Recurring; a changed occurrence shows the mark struck through.
        const QRectF mark(x, iconTop, iconSize, iconSize);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x30, 0x50, 0x80), 1.3));
        const QRectF ring = mark.adjusted(2.5, 2.5, -2.5, -2.5);
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 30 degrees and runs
        // 300, leaving a gap of 60 on the right for the arrow head.
        painter.drawArc(ring, 30 * 16, 300 * 16);
        painter.drawLine(QPointF(ring.right() - 1, ring.top() + 1),
                         QPointF(ring.right() + 1.5, ring.top() + 3.5));
        if (event.type == etCustom)
            painter.drawLine(mark.bottomLeft() + QPointF(2, -2), mark.topRight() + QPointF(-2, 2));
        painter.restore();
        x += iconSize + 2;
    }
    if (event.hasReminder && !style.compact) {
        const QRectF bell(x, iconTop, iconSize, iconSize);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x60, 0x50, 0x20), 1.2));
        painter.setBrush(QColor(0xF2, 0xD0, 0x50));
        QPainterPath path;
        const QRectF b = bell.adjusted(3, 2.5, -3, -4);
        path.moveTo(b.left(), b.bottom());
        path.cubicTo(b.left() + 2, b.bottom() - 2, b.left(), b.top(), b.center().x(), b.top());
        path.cubicTo(b.right(), b.top(), b.right() - 2, b.bottom() - 2, b.right(), b.bottom());
        path.closeSubpath();
        painter.drawPath(path);
        painter.drawEllipse(QPointF(b.center().x(), b.bottom() + 1.5), 1.2, 1.2);
        painter.restore();
        x += iconSize + 2;
    }
    // The words start after the last mark. Room for the right arrow is taken off before the
    // caption is elided, so the two don't overlap.
    text.setLeft(x);
    if (style.continuesRight)
        text.setRight(text.right() - fm.horizontalAdvance(QStringLiteral("▸")) - 2);

    QString caption = event.caption;
    if (!event.location.isEmpty())
        caption += QStringLiteral(" (") + event.location + QLatin1Char(')');
    painter.setPen(QColor(0x10, 0x10, 0x10));
    // The layout with separate lines needs a height of two; a lower box falls back to a single
    // line below.
    if (style.vertical && text.height() >= 2 * line) {
        // Time on its own line, the caption wrapped below it.
        QRectF body = text;
        if (!style.timeText.isEmpty()) {
            QFont bold = painter.font();
            bold.setBold(true);
            painter.save();
            painter.setFont(bold);
            // Elided with the metrics of the bold font, which differ from those of the normal one.
            painter.drawText(
                QRectF(body.left(), body.top(), body.width(), line), Qt::AlignLeft | Qt::AlignTop,
                QFontMetricsF(bold).elidedText(style.timeText, Qt::ElideRight, body.width()));
            painter.restore();
            body.setTop(body.top() + line);
        }
        painter.drawText(body, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption);
    } else {
        // A narrow entry keeps its words for the caption.
        const bool withTime =
            !style.timeText.isEmpty() && text.width() >= 3 * fm.horizontalAdvance(style.timeText);
        QString all = withTime ? style.timeText + QLatin1Char(' ') + caption : caption;
        all = fm.elidedText(all, Qt::ElideRight, text.width());
        painter.drawText(text, Qt::AlignLeft | (style.vertical ? Qt::AlignTop : Qt::AlignVCenter),
                         all);
    }
    // Placed from the right edge of the whole rect and not from text, whose right edge was already
    // moved in to make room for it.
    if (style.continuesRight)
        painter.drawText(QRectF(rect.right() - fm.horizontalAdvance(QStringLiteral("▸")) - 3,
                                text.top(), fm.horizontalAdvance(QStringLiteral("▸")) + 1,
                                std::min(line, text.height())),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("▸"));
    painter.restore();
}

} // namespace kelmo
