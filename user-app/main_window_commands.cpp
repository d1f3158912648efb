// The ribbon commands that open a secondary window and apply its result, as
// thin handlers of the commands object.
#include "user-app/commands/main_window_commands.h"
#include "user-app/main_window_commands_host.h"

#include <QMenu>
#include <QStyle>
#include <QWidgetAction>
#include <stdexcept>

namespace kelmo {
namespace {

// A ribbon tab before Help, which stays the last one.
RibbonTab* tabBeforeHelp(Ribbon& ribbon, const QString& caption) {
    auto* tab = new RibbonTab(&ribbon);
    ribbon.insertTab(ribbon.count() - 1, tab, caption);
    return tab;
}

} // namespace

void TForm1::buildCommandButtons() {
    commandsHost_ = std::make_unique<CommandsHostAdapter>(*this);
    commands_ = std::make_unique<MainWindowCommands>(*commandsHost_);
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    RibbonTab* resources = tabBeforeHelp(ribbon(), "Resources");
    if (settings_.personalCalendarCommands) {
        RibbonGroup* editing = HomeTab->addGroup("Editing");
        RibbonButton* remove =
            editing->addLargeButton("BarSubItemDelete", "Delete", icon(QStyle::SP_TrashIcon));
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

        connect(resources->addGroup("My Resource")
                    ->addLargeButton("BarLargeButton28", "Rename...", icon(QStyle::SP_FileIcon)),
                &QAbstractButton::clicked, this, &TForm1::BarButton88Click);
    }
    connect(OptionsTab->addGroup("Labels")->addLargeButton("LabelsButton", "Labels",
                                                           icon(QStyle::SP_FileDialogListView)),
            &QAbstractButton::clicked, this, &TForm1::BarButton89Click);
    connect(OptionsTab->addGroup("View")->addLargeButton("WorkRangeButton", "Work Range",
                                                         icon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this, &TForm1::BarButton90Click);
    RibbonTab* traffic = tabBeforeHelp(ribbon(), "Traffic Management");
    connect(traffic->addGroup("Local Area Network")
                ->addLargeButton("BarLargeButton31", "Network Interfaces",
                                 icon(QStyle::SP_DriveNetIcon)),
            &QAbstractButton::clicked, this, &TForm1::BarLargeButton31Click);
}

CommandsHost& TForm1::commandsHost() const {
    return *commandsHost_;
}

void TForm1::BarButton38Click() {
    commands_->allEvents();
}

void TForm1::BarButton88Click() {
    commands_->rename();
}

void TForm1::BarButton89Click() {
    commands_->labels();
}

void TForm1::BarButton90Click() {
    commands_->workRange();
}

void TForm1::BarButton92Click() {
    commands_->eventsOlderThan();
}

void TForm1::BarLargeButton31Click() {
    commands_->networkInterfaces("Please reload the " + settings_.title + "!!");
}

// The save question was settled before; the close asks nothing more.
void TForm1::CommandsHostAdapter::leaveAndClose(const QString& message) {
    if (form_.presence_->isOpen() && !form_.Broadcast(std::string(kLeaving)))
        throw std::runtime_error("The program cannot leave the network: " +
                                 form_.presence_->errorString().toStdString());
    form_.TimerRassylki->setEnabled(false);
    form_.CloseTransferSockets();
    ask().showMessage(message);
    form_.Modified = false;
    form_.close();
}

} // namespace kelmo
