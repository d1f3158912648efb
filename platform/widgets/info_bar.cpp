#include "platform/widgets/info_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace kelmo {
namespace {

constexpr int kIconSize = 22;
// The frame stands this far inside the bar, so that it does not touch the
// edges of the page it sits on.
constexpr int kInset = 3;
constexpr qreal kRadius = 4;

} // namespace

InfoBar::InfoBar(QWidget* parent) : QFrame(parent), text_(new QLabel(this)) {
    auto* icon = new QLabel(this);
    icon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    text_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kInset + 8, kInset + 5, kInset + 8, kInset + 5);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(text_, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    hide();
}

QString InfoBar::text() const {
    return text_->text();
}

void InfoBar::setText(const QString& text) {
    text_->setText(text);
    setVisible(!text.isEmpty());
}

// The highlight colour, faint over the window's for the fill and whole for
// the border, as desktops tint an information bar.
void InfoBar::paintEvent(QPaintEvent*) {
    const QColor accent = palette().color(QPalette::Highlight);
    QColor fill = palette().color(QPalette::Window);
    const qreal share = 0.2;
    fill.setRgbF(fill.redF() + (accent.redF() - fill.redF()) * share,
                 fill.greenF() + (accent.greenF() - fill.greenF()) * share,
                 fill.blueF() + (accent.blueF() - fill.blueF()) * share);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(kInset + 0.5, kInset + 0.5, -kInset - 0.5,
                                                    -kInset - 0.5),
                            kRadius, kRadius);
}

} // namespace kelmo
