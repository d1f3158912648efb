// The user program's commands on its personal calendar, as thin handlers of
// the commands object: "All Events" and "Events Older Than..." in the
// "Delete" drop-down of "Editing", "Rename..." on "Resources".
#include "platform/app/guarded_slot.h"
#include "shared-app/commands/main_window_commands.h"
#include "shared-app/shell/shell_commands_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

#include <QStyle>

namespace kelmo {

// What the commands reach of the user program's window: the personal
// calendar's edits and its upload.
class TForm1::CommandsHostAdapter : public ShellCommandsHost {
public:
    explicit CommandsHostAdapter(TForm1& form) : ShellCommandsHost(form), form_(form) {}

    bool online() const override { return form_.Online(); }
    void beginPersonalEdit() override { form_.edits().beginEdit(); }
    void endPersonalEdit() override { form_.edits().endEdit(); }
    void stopUpload() override { form_.CalendarPeredacha->setEnabled(false); }
    void startUpload(bool evenOffline) override {
        if (evenOffline || form_.Online())
            form_.CalendarPeredacha->setEnabled(true);
    }

private:
    TForm1& form_;
};

void TForm1::buildPersonalCommands() {
    commandsHost_ = std::make_unique<CommandsHostAdapter>(*this);
    commands_ = std::make_unique<MainWindowCommands>(*commandsHost_);
    RibbonSubmenu* remove = HomeTab->group("Editing")->addSubmenu(
        "BarSubItemDelete", "Delete", RibbonButton::Size::Large,
        style()->standardIcon(QStyle::SP_TrashIcon));
    const auto item = [&](const QString& name, const QString& caption, void (TForm1::*handler)()) {
        connect(remove->addButton(name, caption), &QAbstractButton::clicked, this,
                guardedSlot(this, handler));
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
