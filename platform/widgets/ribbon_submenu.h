#pragma once
// A ribbon button that drops down a menu of ribbon buttons: the items stay
// buttons, found by their names and pressed or released like any other, and
// a click on one closes the menu.
#include "platform/widgets/ribbon_button.h"

class QMenu;

namespace kelmo {

class RibbonSubmenu : public RibbonButton {
    Q_OBJECT
public:
    RibbonSubmenu(const QString& name, const QString& caption, Size size,
                  QWidget* parent = nullptr);

    RibbonButton* addButton(const QString& name, const QString& caption);

private:
    QMenu* menu_;
};

} // namespace kelmo
