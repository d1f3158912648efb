// The user program's commands on its personal calendar, as thin handlers of
// the commands object: "All Events" and "Events Older Than..." in the
// "Delete" drop-down of "Editing", "Rename..." on "Resources".
#include "user-app/commands/main_window_commands.h"

#include "platform/app/guarded_slot.h"
#include "user-app/main_window_commands_host.h"

#include <QFrame>
#include <QStyle>
#include <QVBoxLayout>

namespace kelmo {

void TForm1::buildPersonalCommands() {
    commandsHost_ = std::make_unique<CommandsHostAdapter>(*this);
    commands_ = std::make_unique<MainWindowCommands>(*commandsHost_);
    RibbonButton* remove = HomeTab->addGroup("Editing")->addLargeButton(
        "BarSubItemDelete", "Delete", style()->standardIcon(QStyle::SP_TrashIcon));
    // The drop-down holds ribbon buttons of its own, so that the buttons are
    // found by name and switched like every other command button.
    auto* dropDown = new QFrame(remove, Qt::Popup);
    dropDown->setObjectName("BarSubItemDeleteItems");
    auto* items = new QVBoxLayout(dropDown);
    connect(remove, &QAbstractButton::clicked, dropDown, guardedSlot([remove, dropDown] {
                dropDown->move(remove->mapToGlobal(QPoint(0, remove->height())));
                dropDown->show();
            }));
    const auto item = [&](const QString& name, const QString& caption, void (TForm1::*handler)()) {
        auto* button = new RibbonButton(name, caption, RibbonButton::Size::Small, dropDown);
        items->addWidget(button);
        connect(button, &QAbstractButton::clicked, dropDown, guardedSlot(dropDown, &QWidget::hide));
        connect(button, &QAbstractButton::clicked, this, guardedSlot(this, handler));
    };
    item("BarLargeButton11", "All Events", &TForm1::BarButton38Click);
    item("BarButton92", "Events Older Than...", &TForm1::BarButton92Click);
    connect(ResourcesTab->addGroup("My Resource")
                ->addLargeButton("BarLargeButton28", "Rename...",
                                 style()->standardIcon(QStyle::SP_FileIcon)),
            &QAbstractButton::clicked, this, guardedSlot(this, &TForm1::BarButton88Click));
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
