#pragma once
// What the commands reach of the main window that both programs share; each
// program adds how its calendar is edited and uploaded or published.
#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"
#include "shared-app/commands/commands_host.h"
#include "shared-app/presence/datagrams.h"
#include "shared-app/presence/presence.h"
#include "shared-app/shell/main_window_shell.h"

#include <QFileInfo>
#include <stdexcept>

namespace kelmo {

class MainWindowShell::CommandsHostBase : public CommandsHost {
public:
    explicit CommandsHostBase(MainWindowShell& window) : window_(window) {}

    MainWindowContext windowContext() override { return window_.windowContext(); }
    bool settingsFileExists() const override {
        return QFileInfo::exists(programFolder() + window_.settings_.settingsFile);
    }
    std::string networkName() const override { return window_.MyName; }
    // As start-up reads it: the host name when the file holds none, or one
    // that cannot be a network name.
    void readNetworkName() override {
        window_.MyName = toCodePage(window_.IPInfo1.hostName());
        window_.readNetworkNameSetting();
    }
    bool modified() const override { return window_.edits().modified(); }
    void setModified(bool modified) override { window_.edits().setModified(modified); }
    Presence& presence() override { return *window_.presence_; }
    void applyWorkRange() override { window_.applyWorkRange(); }
    void showDocumentAndSave(const std::string& name) override {
        if (window_.CurrentFile.empty()) {
            window_.setDocumentName(toQString(name));
            return;
        }
        window_.setDocumentName(toQString(name + "  " + window_.CurrentFile));
        window_.SaveBeforeQuitting();
    }
    bool settleUnsavedChanges() override {
        try {
            window_.SettleChangesBeforeQuitting();
        } catch (const SilentAbort&) {
            return false;
        }
        return true;
    }
    // The save question was settled before; the close asks nothing more,
    // and its leaving sends no second "n!o".
    void leaveAndClose(const QString& message) override {
        if (window_.presence_->isOpen() && !window_.Broadcast(std::string(kLeaving)))
            throw std::runtime_error("The program cannot leave the network: " +
                                     window_.presence_->errorString().toStdString());
        window_.leavingAnnounced_ = true;
        window_.TimerRassylki->setEnabled(false);
        window_.CloseTransferSockets();
        ask().showMessage(message);
        window_.edits().setModified(false);
        window_.close();
    }

protected:
    MainWindowShell& window_;
};

} // namespace kelmo
