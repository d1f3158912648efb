#include "platform/widgets/ribbon_button.h"

#include <QMenu>

namespace kelmo {

RibbonButton::RibbonButton(const QString& name, const QString& caption, Size size, QWidget* parent)
    : QToolButton(parent), size_(size) {
    setObjectName(name);
    setText(caption);
    setAutoRaise(true);
    if (size == Size::Large) {
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setIconSize(QSize(32, 32));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    } else {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setIconSize(QSize(16, 16));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
}

QMenu* RibbonButton::dropDown() {
    if (!menu()) {
        setMenu(new QMenu(this));
        setPopupMode(QToolButton::InstantPopup);
    }
    return menu();
}

} // namespace kelmo
