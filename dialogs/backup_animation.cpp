/*
 * Paints the frames of a turning arc around a still disk, and lays out the row that sets two
 * labels beside a picture.
 */
#include "dialogs/backup_animation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelmo {

QList<QPixmap> backupAnimationFrames() {
    constexpr int kSize = 40;
    constexpr int kFrames = 8;
    QList<QPixmap> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        QPixmap pixmap(kSize, kSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(52, 101, 164), 1));
        painter.setBrush(QColor(114, 159, 207));
        // Half coordinates put the one-pixel outline on pixel centres, so antialiasing does not
        // smear it over two rows.
        painter.drawRoundedRect(QRectF(12.5, 12.5, 15, 15), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(15.5, 13.5, 9, 5));
        painter.setPen(QPen(QColor(46, 139, 87), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, anticlockwise when positive. Frame 1 starts at
        // -720, which is 45 degrees clockwise, and eight such steps close the circle, so the
        // frames loop without a jump.
        painter.drawArc(QRectF(4, 4, 32, 32), -frame * 360 * 16 / kFrames, 120 * 16);
        frames.append(pixmap);
    }
    return frames;
}

QHBoxLayout* backupIntroRow(QLabel* first, QLabel* second, QWidget* picture) {
    auto* top = new QHBoxLayout;
    auto* intro = new QVBoxLayout;
    intro->addWidget(first);
    intro->addWidget(second);
    // The stretch gives spare width to the labels, not to the picture.
    top->addLayout(intro, 1);
    top->addWidget(picture);
    return top;
}

} // namespace kelmo
