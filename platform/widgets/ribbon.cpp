/*
 * Holds the ribbon's tabs in a tab widget and looks up their contents by object name. findChild
 * searches the whole tree below the ribbon, so an item is found in whichever tab or group it sits,
 * as long as it descends from the ribbon. Radio sets are kept in a map from group index to an
 * exclusive QButtonGroup, made when the index is first used.
 */
#include "platform/widgets/ribbon.h"

#include "platform/widgets/application_menu.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>

namespace kelmo {

QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

Ribbon::Ribbon(QWidget* parent) : QTabWidget(parent) {
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

RibbonTab* Ribbon::addTab(const QString& caption) {
    auto* tab = new RibbonTab(this);
    QTabWidget::addTab(tab, caption);
    return tab;
}

ApplicationMenu* Ribbon::applicationMenu() {
    if (!applicationMenu_) {
        applicationMenu_ = new ApplicationMenu(this);
        setCornerWidget(applicationMenu_, Qt::TopLeftCorner);
    }
    return applicationMenu_;
}

RibbonTab* Ribbon::tab(const QString& caption) const {
    for (int i = 0; i < count(); ++i) {
        if (tabText(i) == caption)
            return qobject_cast<RibbonTab*>(widget(i));
    }
    return nullptr;
}

RibbonButton* Ribbon::button(const QString& name) const {
    return findChild<RibbonButton*>(name);
}

RibbonEditItem* Ribbon::editItem(const QString& name) const {
    return findChild<RibbonEditItem*>(name);
}

QLabel* Ribbon::label(const QString& name) const {
    return findChild<QLabel*>(name);
}

QAction* Ribbon::menuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

void Ribbon::setItemEnabled(const QString& name, bool enabled) {
    // Buttons are tried first: a menu item with the same name as a button is not reached.
    if (RibbonButton* item = button(name))
        item->setEnabled(enabled);
    else if (QAction* item = menuItem(name))
        item->setEnabled(enabled);
}

void Ribbon::setGroupIndex(RibbonButton* button, int groupIndex) {
    // Leaving the old set first keeps the button in one set at most; removeButton does nothing in
    // a set that does not hold it.
    for (QButtonGroup* set : std::as_const(radioSets_))
        set->removeButton(button);
    if (groupIndex == 0)
        return;
    // The reference points into the map: an unknown index inserts a null entry, and the group made
    // below is stored through it.
    QButtonGroup*& set = radioSets_[groupIndex];
    if (!set) {
        set = new QButtonGroup(this);
        set->setExclusive(true);
    }
    button->setCheckable(true);
    set->addButton(button);
}

} // namespace kelmo
