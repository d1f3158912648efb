// The user program's commands on its personal calendar, as thin handlers of
// the commands object: "All Events" and "Events Older Than..." in the
// "Delete" drop-down of "Editing", "Rename..." on "Resources".
#include "user-app/commands/main_window_commands.h"
#include "user-app/main_window_commands_host.h"

#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

namespace kelmo {

void TForm1::buildPersonalCommands() {
    commandsHost_ = std::make_unique<CommandsHostAdapter>(*this);
    commands_ = std::make_unique<MainWindowCommands>(*commandsHost_);
    RibbonButton* remove = HomeTab->addGroup("Editing")->addLargeButton(
        "BarSubItemDelete", "Delete", style()->standardIcon(QStyle::SP_TrashIcon));
    remove->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(remove);
    remove->setMenu(menu);
    const auto item = [&](const QString& name, const QString& caption,
                          void (TForm1::*handler)()) {
        auto* button = new RibbonButton(name, caption, RibbonButton::Size::Small, menu);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(button);
        menu->addAction(action);
        connect(button, &QAbstractButton::clicked, menu, &QMenu::close);
        connect(button, &QAbstractButton::clicked, this, handler);
    };
    item("BarLargeButton11", "All Events", &TForm1::BarButton38Click);
    item("BarButton92", "Events Older Than...", &TForm1::BarButton92Click);
    connect(ResourcesTab->addGroup("My Resource")
                ->addLargeButton("BarLargeButton28", "Rename...",
                                 style()->standardIcon(QStyle::SP_FileIcon)),
            &QAbstractButton::clicked, this, &TForm1::BarButton88Click);
}

CommandsHost& TForm1::commandsHost() {
    return *commandsHost_;
}

void TForm1::BarButton38Click() {
    commands_->allEvents();
}

void TForm1::BarButton88Click() {
    commands_->rename();
}

void TForm1::BarButton92Click() {
    commands_->eventsOlderThan();
}

} // namespace kelmo
