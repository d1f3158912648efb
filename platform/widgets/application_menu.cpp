/*
 * Builds a drop-down menu whose one action is a widget with a column of commands beside a list.
 * Each command is a second button paired with the ribbon's own, and its click is forwarded there.
 * The pairs are gone through just before the menu shows, to copy the enabled state and size the
 * list. A click on an entry, by the user or by the program, takes one path that closes the menu
 * and reports the index.
 */
#include "platform/widgets/application_menu.h"

#include "platform/widgets/ribbon_button.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kelmo {

ApplicationMenu::ApplicationMenu(QWidget* parent)
    : QToolButton(parent), menu_(new QMenu(this)), commandColumn_(new QVBoxLayout),
      header_(new QLabel), items_(new QListWidget) {
    setObjectName("ApplicationMenu");
    setText(tr("File"));
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(menu_);

    auto* content = new QWidget(menu_);
    auto* columns = new QHBoxLayout(content);
    commandColumn_->addStretch(1);
    columns->addLayout(commandColumn_);
    auto* pane = new QVBoxLayout;
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    pane->addWidget(header_);
    pane->addWidget(items_, 1);
    columns->addLayout(pane, 1);
    auto* action = new QWidgetAction(menu_);
    action->setDefaultWidget(content);
    menu_->addAction(action);

    connect(menu_, &QMenu::aboutToShow, this, &ApplicationMenu::followCommands);
    connect(items_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        clickExtraPaneItem(items_->row(item));
    });
}

void ApplicationMenu::addCommand(RibbonButton* command) {
    // Text and icon are copied once, here; only the enabled state is followed later. The ribbon's
    // button stays in use by pointer, so it must outlive the menu.
    auto* shown = new RibbonButton(command->objectName() + "InMenu", command->text(),
                                   RibbonButton::Size::Small, menu_);
    shown->setIcon(command->icon());
    // The stretch stays last and keeps the buttons at the top: with two commands in place count()
    // is 3, and the new one goes in at 2.
    commandColumn_->insertWidget(commandColumn_->count() - 1, shown);
    commands_.append(qMakePair(command, shown));
    connect(shown, &QAbstractButton::clicked, this, [this, command] {
        menu_->close();
        command->click();
    });
}

void ApplicationMenu::setExtraPaneHeader(const QString& header) {
    header_->setText(header);
}

void ApplicationMenu::setExtraPaneWidthRatio(double ratio) {
    // The ratio takes effect when the menu next opens.
    widthRatio_ = ratio;
}

void ApplicationMenu::setExtraPaneItems(const QStringList& items) {
    items_->clear();
    items_->addItems(items);
}

QStringList ApplicationMenu::extraPaneItems() const {
    QStringList texts;
    for (int row = 0; row < items_->count(); ++row)
        texts << items_->item(row)->text();
    return texts;
}

void ApplicationMenu::clickExtraPaneItem(int index) {
    if (index < 0 || index >= items_->count())
        return;
    menu_->close();
    emit extraPaneItemClick(index);
}

// The menu's commands are switched where the ribbon's are: they follow them
// each time the menu opens.
void ApplicationMenu::followCommands() {
    int columnWidth = 0;
    for (const auto& [command, shown] : std::as_const(commands_)) {
        shown->setEnabled(command->isEnabled());
        columnWidth = std::max(columnWidth, shown->sizeHint().width());
    }
    // With a widest button of 120 pixels and a ratio of 2.0 the list gets at least 240.
    items_->setMinimumWidth(static_cast<int>(columnWidth * widthRatio_));
}

} // namespace kelmo
