#include "platform/widgets/ribbon.h"

#include "platform/widgets/application_menu.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace kelmo {
namespace {
constexpr int kSmallRows = 3;
}

QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(new QLabel(caption, this)), items_(new QGridLayout) {
    setFrameShape(QFrame::StyledPanel);
    items_->setSpacing(1);
    items_->setContentsMargins(2, 2, 2, 2);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 1);
    layout->setSpacing(0);
    layout->addLayout(items_, 1);
    layout->addWidget(caption_);
}

QString RibbonGroup::caption() const {
    return caption_->text();
}

RibbonButton* RibbonGroup::addLargeButton(const QString& name, const QString& caption,
                                          const QIcon& icon) {
    auto* button = new RibbonButton(name, caption, RibbonButton::Size::Large, this);
    button->setIcon(icon);
    addLarge(button);
    return button;
}

RibbonButton* RibbonGroup::addSmallButton(const QString& name, const QString& caption,
                                          const QIcon& icon) {
    auto* button = new RibbonButton(name, caption, RibbonButton::Size::Small, this);
    button->setIcon(icon);
    addSmall(button);
    return button;
}

RibbonSubmenu* RibbonGroup::addSubmenu(const QString& name, const QString& caption,
                                       RibbonButton::Size size, const QIcon& icon) {
    auto* submenu = new RibbonSubmenu(name, caption, size, this);
    submenu->setIcon(icon);
    if (size == RibbonButton::Size::Small)
        addSmall(submenu);
    else
        addLarge(submenu);
    return submenu;
}

RibbonEditItem* RibbonGroup::addEditItem(const QString& name, const QString& caption,
                                         RibbonEditItem::Kind kind) {
    auto* item = new RibbonEditItem(name, caption, kind, this);
    addSmall(item);
    return item;
}

QLabel* RibbonGroup::addLabel(const QString& name, const QString& caption) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    addSmall(label);
    return label;
}

void RibbonGroup::addLarge(QWidget* item) {
    if (row_ > 0)
        ++column_;
    items_->addWidget(item, 0, column_++, kSmallRows, 1);
    row_ = 0;
}

void RibbonGroup::addSmall(QWidget* item) {
    items_->addWidget(item, row_, column_);
    if (++row_ == kSmallRows) {
        row_ = 0;
        ++column_;
    }
}

RibbonTab::RibbonTab(QWidget* parent) : QWidget(parent), groups_(new QHBoxLayout(this)) {
    groups_->setContentsMargins(2, 2, 2, 2);
    groups_->setSpacing(2);
    groups_->addStretch(1);
}

RibbonGroup* RibbonTab::addGroup(const QString& caption) {
    auto* group = new RibbonGroup(caption, this);
    groups_->insertWidget(groups_->count() - 1, group);
    return group;
}

RibbonGroup* RibbonTab::addFirstGroup(const QString& caption) {
    auto* group = new RibbonGroup(caption, this);
    groups_->insertWidget(0, group);
    return group;
}

RibbonGroup* RibbonTab::group(const QString& caption) const {
    for (RibbonGroup* group : findChildren<RibbonGroup*>(Qt::FindDirectChildrenOnly)) {
        if (group->caption() == caption)
            return group;
    }
    return nullptr;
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
    if (RibbonButton* item = button(name))
        item->setEnabled(enabled);
    else if (QAction* item = menuItem(name))
        item->setEnabled(enabled);
}

void Ribbon::setGroupIndex(RibbonButton* button, int groupIndex) {
    for (QButtonGroup* set : std::as_const(radioSets_))
        set->removeButton(button);
    if (groupIndex == 0)
        return;
    QButtonGroup*& set = radioSets_[groupIndex];
    if (!set) {
        set = new QButtonGroup(this);
        set->setExclusive(true);
    }
    button->setCheckable(true);
    set->addButton(button);
}

} // namespace kelmo
