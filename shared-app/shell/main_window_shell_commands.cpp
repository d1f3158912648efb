// The commands both programs share that open a secondary window and apply its
// result, as thin handlers of the commands object, and what the commands
// reach of the window both programs share.
#include "platform/app/ask_service.h"
#include "platform/app/guarded_slot.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"
#include "shared-app/commands/main_window_commands.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"
#include "shared-app/shell/main_window_shell.h"
#include "shared-app/shell/shell_commands_host.h"

#include <QFileInfo>
#include <QStyle>
#include <stdexcept>

namespace kelmo {
namespace {

// A ribbon tab before Help, which stays the last one.
RibbonTab* tabBeforeHelp(Ribbon& ribbon, const QString& caption) {
    auto* tab = new RibbonTab(&ribbon);
    // The count is taken before the insertion, so the index is that of the present last tab: with
    // five tabs the new one goes in at 4 and Help moves on to 5. Help must therefore already be
    // there and be last, or another tab ends up behind the new one.
    ribbon.insertTab(ribbon.count() - 1, tab, caption);
    return tab;
}

} // namespace

// OptionsTab must exist and the view commands must be built first: the tab "Resources" and the
// group "View" are looked up by name here, not created.
void MainWindowShell::buildCommandButtons() {
    const auto icon = [this](QStyle::StandardPixmap pixmap) {
        return style()->standardIcon(pixmap);
    };
    // The view tabs made the tab "Resources" and the group "View" of Options.
    ResourcesTab = ribbon().tab("Resources");
    connect(OptionsTab->addGroup("Labels")->addLargeButton("LabelsButton", "Labels",
                                                           icon(QStyle::SP_FileDialogListView)),
            &QAbstractButton::clicked, this, guardedSlot(this, &MainWindowShell::BarButton89Click));
    connect(OptionsTab->group("View")->addLargeButton("WorkRangeButton", "Work Range",
                                                      icon(QStyle::SP_BrowserReload)),
            &QAbstractButton::clicked, this, guardedSlot(this, &MainWindowShell::BarButton90Click));
    RibbonTab* traffic = tabBeforeHelp(ribbon(), "Traffic Management");
    connect(traffic->addGroup("Local Area Network")
                ->addLargeButton("BarLargeButton31", "Network Interfaces",
                                 icon(QStyle::SP_DriveNetIcon)),
            &QAbstractButton::clicked, this,
            guardedSlot(this, &MainWindowShell::BarLargeButton31Click));
}

void MainWindowShell::BarButton89Click() {
    // The commands object is a temporary that ends with the click. Whatever has to last between
    // two clicks must live in the window, which the commands reach through the host.
    MainWindowCommands(commandsHost()).labels();
}

void MainWindowShell::BarButton90Click() {
    MainWindowCommands(commandsHost()).workRange();
}

void MainWindowShell::BarLargeButton31Click() {
    MainWindowCommands(commandsHost())
        .networkInterfaces("Please reload the " + settings_.title + "!!");
}

MainWindowContext ShellCommandsHost::windowContext() {
    return window_.windowContext();
}

bool ShellCommandsHost::settingsFileExists() const {
    // Looked up in the current directory at every call, so a file written since the start counts
    // from then on.
    return QFileInfo::exists(MainWindowShell::programFolder() + window_.settings().settingsFile);
}

std::string ShellCommandsHost::networkName() const {
    return window_.MyName;
}

void ShellCommandsHost::readNetworkName() {
    // The computer's name goes in first because readNetworkNameSetting() replaces it only with a
    // usable stored name. With no file, an empty entry or a refused name it returns early, and
    // without this line the previous name would stay in use and be reported as the computer's.
    window_.MyName = toCodePage(window_.IPInfo1.hostName());
    window_.readNetworkNameSetting();
}

bool ShellCommandsHost::modified() const {
    return window_.edits().modified();
}

void ShellCommandsHost::setModified(bool modified) {
    window_.edits().setModified(modified);
}

Presence& ShellCommandsHost::presence() {
    return window_.presence();
}

void ShellCommandsHost::applyWorkRange() {
    window_.applyWorkRange();
}

void ShellCommandsHost::showDocumentAndSave(const std::string& name) {
    // With no file open there is nothing to save to, so only the name is shown. Otherwise "Ann"
    // with the file "a.txt" shows as "Ann  a.txt", and the calendar is saved at once.
    if (window_.CurrentFile.empty()) {
        window_.setDocumentName(toQString(name));
        return;
    }
    window_.setDocumentName(toQString(name + "  " + window_.CurrentFile));
    window_.SaveBeforeQuitting();
}

bool ShellCommandsHost::settleUnsavedChanges() {
    // SilentAbort is the one exception that becomes an answer: false tells the caller not to go
    // on. Any other error passes through to the caller.
    try {
        window_.SettleChangesBeforeQuitting();
    } catch (const SilentAbort&) {
        return false;
    }
    return true;
}

void ShellCommandsHost::leaveAndClose(const QString& message) {
    Presence& presence = window_.presence();
    // The notice goes out before anything else is changed, so a failed broadcast throws while the
    // window is still open, its timer running and its changes still marked. A presence that is not
    // open has nobody to tell, and the leaving simply goes on.
    if (presence.isOpen() && !window_.Broadcast(std::string(kLeaving)))
        throw std::runtime_error("The program cannot leave the network: " +
                                 presence.errorString().toStdString());
    // Keeps LeaveNetwork() from sending the same notice a second time.
    window_.leavingAnnounced_ = true;
    // Stopped before the message is shown, so that no periodic announcement brings the name back
    // to the peers after the notice.
    window_.TimerRassylki->setEnabled(false);
    window_.CloseTransferSockets();
    ask().showMessage(message);
    // The mark must go before close(), so that closing finds nothing marked as unsaved. Changes
    // worth keeping have to be settled earlier, through settleUnsavedChanges().
    window_.edits().setModified(false);
    window_.close();
}

} // namespace kelmo
