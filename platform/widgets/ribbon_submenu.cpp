/*
 * Builds a ribbon button that opens its menu on a click, with each entry a real RibbonButton
 * carried by a QWidgetAction.
 */
#include "platform/widgets/ribbon_submenu.h"

#include <QMenu>
#include <QWidgetAction>

namespace kelmo {

RibbonSubmenu::RibbonSubmenu(const QString& name, const QString& caption, Size size,
                             QWidget* parent)
    : RibbonButton(name, caption, size, parent), menu_(new QMenu(this)) {
    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
}

RibbonButton* RibbonSubmenu::addButton(const QString& name, const QString& caption) {
    auto* action = new QWidgetAction(menu_);
    auto* button = new RibbonButton(name, caption, Size::Small, menu_);
    action->setDefaultWidget(button);
    menu_->addAction(action);
    // A button embedded in the menu handles its own click, so the menu has to be closed
    // explicitly.
    connect(button, &QAbstractButton::clicked, menu_, &QMenu::close);
    return button;
}

} // namespace kelmo
