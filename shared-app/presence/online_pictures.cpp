/*
 * Paints the calendar pictures and the frames of the ring animation on transparent pixmaps of one
 * common size.
 */
#include "shared-app/presence/online_pictures.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace kelmo {
namespace {

constexpr int kSize = 32;

QPixmap transparentPixmap() {
    QPixmap pixmap(kSize, kSize);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap calendarPicture(bool group, bool colour) {
    QPixmap pixmap = transparentPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor header =
        colour ? (group ? QColor(46, 139, 87) : QColor(52, 101, 164)) : QColor(128, 128, 128);
    const QColor page = colour ? QColor(255, 255, 255) : QColor(224, 224, 224);
    painter.setPen(QPen(header.darker(130), 1));
    painter.setBrush(page);
    // The half-pixel offsets put the one-pixel outline on pixel centres, which keeps it sharp
    // under antialiasing.
    painter.drawRoundedRect(QRectF(3.5, 5.5, 25, 23), 3, 3);
    painter.setBrush(header);
    painter.drawRoundedRect(QRectF(3.5, 5.5, 25, 8), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(header.lighter(120));
    // The last cell starts at x 6.5 + 3 * 5.5 = 23 and y 15.5 + 2 * 4 = 23.5, so it ends at 26.5
    // and 26, inside the page, which ends at 28.5 both ways.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawRect(QRectF(6.5 + column * 5.5, 15.5 + row * 4, 3.5, 2.5));
    }
    if (group) {
        // A second person's head and shoulders over the corner of the page.
        painter.setBrush(header.darker(120));
        painter.drawEllipse(QRectF(20, 18, 7, 7));
        // Qt counts angles in sixteenths of a degree, so 180 * 16 gives the upper half of the
        // ellipse.
        painter.drawPie(QRectF(17, 24, 13, 10), 0, 180 * 16);
    }
    return pixmap;
}

QList<QPixmap> onlineAnimationFrames() {
    constexpr int kFrames = 8;
    QList<QPixmap> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        QPixmap pixmap = transparentPixmap();
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int dot = 0; dot < kFrames; ++dot) {
            const double angle = 2 * std::numbers::pi * dot / kFrames;
            // The dot of the frame is the brightest, the ones behind it fade.
            const int behind = (frame - dot + kFrames) % kFrames;
            // Adding kFrames above keeps the remainder from going negative: frame 0 and dot 7 give
            // 1, alpha 227. At 7 steps behind, alpha is still 59.
            painter.setBrush(QColor(40, 160, 70, 255 - behind * 28));
            // Sine for x and minus cosine for y put dot 0 at the top, (16, 5), and run clockwise:
            // dot 2 is at (27, 16).
            painter.drawEllipse(QPointF(16 + 11 * std::sin(angle), 16 - 11 * std::cos(angle)), 3,
                                3);
        }
        frames.append(pixmap);
    }
    return frames;
}

} // namespace kelmo
