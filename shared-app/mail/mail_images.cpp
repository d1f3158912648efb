/*
 * Draws the two 16 by 16 envelope images in code, the failed one with a red cross over its lower
 * right corner.
 */
#include "shared-app/mail/mail_images.h"

#include <QPainter>

namespace kelmo {
namespace {

QPixmap letter(bool failed) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 3, 13, 9);
    painter.drawLine(1, 3, 8, 9);
    painter.drawLine(14, 3, 8, 9);
    if (failed) {
        painter.setPen(QPen(QColor(0xd0, 0x10, 0x10), 2));
        painter.drawLine(8, 8, 15, 15);
        painter.drawLine(15, 8, 8, 15);
    }
    return pixmap;
}

} // namespace

QList<QPixmap> mailImageList() {
    // The order matters: kMailSentImage (0) and kMailFailedImage (1) are positions in this list.
    return {letter(false), letter(true)};
}

} // namespace kelmo
