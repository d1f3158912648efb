#pragma once
// The ribbon of a main window: tabs holding groups, groups holding large and
// small buttons, labels and edit items. Items are found by their component
// names; buttons with the same group index act as one set of radio buttons.
#include "platform/widgets/ribbon_button.h"
#include "platform/widgets/ribbon_edit_item.h"
#include "platform/widgets/ribbon_submenu.h"

#include <QFrame>
#include <QMap>
#include <QTabWidget>

class QAction;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace kelmo {

class ApplicationMenu;

// An item of a button's drop-down menu, found by its name like the buttons;
// its click handler is connected to triggered().
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption);

class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    RibbonGroup(const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    // A large button takes the group's full height; small buttons and edit
    // items stack three to a column.
    RibbonButton* addLargeButton(const QString& name, const QString& caption,
                                 const QIcon& icon = {});
    RibbonButton* addSmallButton(const QString& name, const QString& caption,
                                 const QIcon& icon = {});
    RibbonSubmenu* addSubmenu(const QString& name, const QString& caption, RibbonButton::Size size,
                              const QIcon& icon = {});
    RibbonEditItem* addEditItem(const QString& name, const QString& caption,
                                RibbonEditItem::Kind kind);
    // A text item whose caption the program sets (shown as a label).
    QLabel* addLabel(const QString& name, const QString& caption);

private:
    void addLarge(QWidget* item);
    void addSmall(QWidget* item);

    QLabel* caption_;
    QGridLayout* items_;
    int column_ = 0;
    int row_ = 0;
};

class RibbonTab : public QWidget {
    Q_OBJECT
public:
    explicit RibbonTab(QWidget* parent = nullptr);
    RibbonGroup* addGroup(const QString& caption);
    // A group placed before the tab's other groups.
    RibbonGroup* addFirstGroup(const QString& caption);
    // The group with this caption; none when the tab has none.
    RibbonGroup* group(const QString& caption) const;

private:
    QHBoxLayout* groups_;
};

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
