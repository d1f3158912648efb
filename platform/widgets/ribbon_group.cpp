/*
 * Holds a ribbon group's two faces, the body with its items and the single button that replaces
 * it, and shows one at a time. The add methods build an item without a parent and hand it to the
 * body, which adopts it and places it. setFit() swaps the faces by moving the body into the
 * button's drop-down or back, and then places whichever face is showing. The group has no layout
 * of its own, so resizes and layout requests lead to placeContent().
 */
#include "platform/widgets/ribbon_group.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kelmo {

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent)
    : QFrame(parent), body_(new RibbonGroupBody(caption, this)),
      collapsed_(new RibbonButton({}, caption, RibbonButton::Size::Large, this)),
      dropped_(new QWidget) {
    setFrameShape(QFrame::StyledPanel);
    collapsed_->setLook(RibbonButton::Look::LargeTwoLines);
    collapsed_->hide();
    auto* drop = new QWidgetAction(collapsed_->dropDown());
    // The action takes ownership of dropped_, which was made without a parent; body_ joins its
    // layout only on collapse.
    drop->setDefaultWidget(dropped_);
    collapsed_->menu()->addAction(drop);
    auto* layout = new QVBoxLayout(dropped_);
    layout->setContentsMargins(0, 0, 0, 0);
}

QString RibbonGroup::caption() const {
    return body_->caption();
}

RibbonButton* RibbonGroup::addLargeButton(const QString& name, const QString& caption,
                                          const QIcon& icon) {
    auto* button = new RibbonButton(name, caption, RibbonButton::Size::Large);
    button->setIcon(icon);
    body_->addLarge(button);
    return button;
}

RibbonButton* RibbonGroup::addSmallButton(const QString& name, const QString& caption,
                                          const QIcon& icon) {
    auto* button = new RibbonButton(name, caption, RibbonButton::Size::Small);
    button->setIcon(icon);
    body_->addSmall(button);
    return button;
}

RibbonSubmenu* RibbonGroup::addSubmenu(const QString& name, const QString& caption,
                                       RibbonButton::Size size, const QIcon& icon) {
    auto* submenu = new RibbonSubmenu(name, caption, size);
    submenu->setIcon(icon);
    if (size == RibbonButton::Size::Small)
        body_->addSmall(submenu);
    else
        body_->addLarge(submenu);
    return submenu;
}

RibbonEditItem* RibbonGroup::addEditItem(const QString& name, const QString& caption,
                                         RibbonEditItem::Kind kind) {
    auto* item = new RibbonEditItem(name, caption, kind);
    body_->addSmall(item);
    return item;
}

// Caption and text share one wrapper widget, so they stack as a single small item. The stretch of
// 1 gives spare width to the text, and the object name goes on the text label alone.
QLabel* RibbonGroup::addLabel(const QString& name, const QString& caption, const QString& text) {
    auto* item = new QWidget;
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(new QLabel(caption, item));
    auto* label = new QLabel(text, item);
    label->setObjectName(name);
    layout->addWidget(label, 1);
    body_->addSmall(item);
    return label;
}

void RibbonGroup::setFit(RibbonFit fit) {
    if (fit == fit_)
        return;
    // fit_ still holds the old fit here, which is how leaving Collapsed is recognised. Steps
    // between the other fits move nothing and only change the body's looks.
    if (fit == RibbonFit::Collapsed)
        collapse();
    else if (fit_ == RibbonFit::Collapsed)
        expand();
    fit_ = fit;
    // A collapsed group drops down in its full layout. The body ignores Collapsed, so passing that
    // on would leave it in whatever narrower fit it had before.
    body_->setFit(fit == RibbonFit::Collapsed ? RibbonFit::Full : fit);
    updateGeometry();
    placeContent();
}

// The body goes into the drop-down, whole; a click on any of its buttons
// closes the drop-down, as in a menu.
void RibbonGroup::collapse() {
    const QIcon icon = body_->firstIcon();
    collapsed_->setIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_ArrowDown) : icon);
    dropped_->layout()->addWidget(body_);
    // The connections outlast expand(), so a second collapse meets them again; UniqueConnection
    // keeps them from doubling.
    for (QAbstractButton* button : body_->findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::clicked, collapsed_->menu(), &QMenu::close,
                Qt::UniqueConnection);
    collapsed_->show();
}

void RibbonGroup::expand() {
    dropped_->layout()->removeWidget(body_);
    // setParent() hides a widget, so the body has to be shown again explicitly.
    body_->setParent(this);
    body_->show();
    collapsed_->hide();
}

// Measures a fit without applying it, so that the tab can compare all fits before choosing. A body
// 100 wide in a frame of 1 on each side gives 102.
int RibbonGroup::widthFor(RibbonFit fit) const {
    const int content =
        fit == RibbonFit::Collapsed ? collapsed_->sizeHint().width() : body_->widthFor(fit);
    const QMargins frame = contentsMargins();
    return content + frame.left() + frame.right();
}

QSize RibbonGroup::sizeHint() const {
    // The height comes from the body even while the button stands in for it, so collapsing does
    // not change the ribbon's height.
    const QMargins frame = contentsMargins();
    return QSize(widthFor(fit_), body_->heightHint() + frame.top() + frame.bottom());
}

void RibbonGroup::placeContent() {
    if (fit_ == RibbonFit::Collapsed)
        collapsed_->setGeometry(contentsRect());
    else
        body_->setGeometry(contentsRect());
}

bool RibbonGroup::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return QFrame::event(event);
}

void RibbonGroup::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeContent();
}

} // namespace kelmo
