#pragma once
// The ribbon of a main window: tabs holding groups, groups holding large and
// small buttons, labels and edit items. Items are found by their component
// names; buttons with the same group index act as one set of radio buttons.
#include "platform/widgets/ribbon_tab.h"

#include <QMap>
#include <QTabWidget>

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;

namespace kelmo {

class ApplicationMenu;

// An item of a button's drop-down menu, found by its name like the buttons;
// its click handler is connected to triggered().
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption);

class Ribbon : public QTabWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    RibbonTab* addTab(const QString& caption);
    RibbonTab* tab(const QString& caption) const;
    // The application menu before the tabs, made at the first call.
    ApplicationMenu* applicationMenu();

    RibbonButton* button(const QString& name) const;
    RibbonEditItem* editItem(const QString& name) const;
    QLabel* label(const QString& name) const;
    QAction* menuItem(const QString& name) const;
    // A button or a menu item; a name the ribbon does not hold is ignored.
    void setItemEnabled(const QString& name, bool enabled);

    // Puts the button into the radio set of the index (0: none).
    void setGroupIndex(RibbonButton* button, int groupIndex);

private:
    QMap<int, QButtonGroup*> radioSets_;
    ApplicationMenu* applicationMenu_ = nullptr;
};

} // namespace kelmo
