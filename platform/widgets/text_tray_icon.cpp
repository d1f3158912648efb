/*
 * Draws a short text into a tray icon and ties the icon to one window. An event filter on that
 * window notices when it is minimised, hides it if the tray can hold it and emits a signal in
 * either case. Whether there is a tray is asked through one function, whose answer can be
 * overridden for all icons at once.
 */
#include "platform/widgets/text_tray_icon.h"

#include <QEvent>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace kelmo {
namespace {

std::optional<bool>& trayOverride() {
    static std::optional<bool> available;
    return available;
}

} // namespace

bool TextTrayIcon::systemTrayAvailable() {
    return trayOverride().value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

void TextTrayIcon::overrideSystemTray(std::optional<bool> available) {
    trayOverride() = available;
}

TextTrayIcon::TextTrayIcon(QWidget* window)
    : QObject(window), window_(window), icon_(new QSystemTrayIcon(this)) {
    icon_->setIcon(iconWithText(QString()));
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            emit doubleClicked();
    });
    // State changes are delivered to the window, not to this object, so they have to be filtered.
    window_->installEventFilter(this);
}

void TextTrayIcon::setHint(const QString& hint) {
    icon_->setToolTip(hint);
}

QString TextTrayIcon::hint() const {
    return icon_->toolTip();
}

void TextTrayIcon::setText(const QString& text) {
    text_ = text;
    icon_->setIcon(iconWithText(text));
}

void TextTrayIcon::setMenu(QMenu* menu) {
    icon_->setContextMenu(menu);
}

void TextTrayIcon::show() {
    if (systemTrayAvailable())
        icon_->show();
}

bool TextTrayIcon::holdsWindow() const {
    // Both are needed: under an override the tray may count as present while the icon was never
    // shown.
    return systemTrayAvailable() && icon_->isVisible();
}

QIcon TextTrayIcon::iconWithText(const QString& text) {
    QIcon icon;
    // One picture per size, so that the desktop need not scale. Corners and text follow the size:
    // at 48 the radius is 8 and the font 32 pixels.
    for (const int size : {16, 22, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x2B, 0x57, 0x9A));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        font.setPixelSize(size * 2 / 3);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
        // The painter must let go of the picture before the icon takes its copy.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

bool TextTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::WindowStateChange &&
        window_->isMinimized() && minimizeToTray_) {
        if (holdsWindow()) {
            // Hiding inside the state change confuses some window managers.
            QTimer::singleShot(0, window_, &QWidget::hide);
        }
        // Emitted even when the window stays minimised, and before the hiding, which waits for the
        // event loop.
        emit minimizeToTray();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelmo
