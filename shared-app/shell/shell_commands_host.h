#pragma once
// What the commands reach of the main window that both programs share; each
// program adds how its calendar is edited and uploaded or published.
#include "shared-app/commands/commands_host.h"

namespace kelmo {

class MainWindowShell;

class ShellCommandsHost : public CommandsHost {
public:
    explicit ShellCommandsHost(MainWindowShell& window) : window_(window) {}

    MainWindowContext windowContext() override;
    bool settingsFileExists() const override;
    std::string networkName() const override;
    // As start-up reads it: the host name when the file holds none, or one
    // that cannot be a network name.
    void readNetworkName() override;
    bool modified() const override;
    void setModified(bool modified) override;
    Presence& presence() override;
    void applyWorkRange() override;
    void showDocumentAndSave(const std::string& name) override;
    bool settleUnsavedChanges() override;
    // The save question was settled before; the close asks nothing more,
    // and its leaving sends no second "n!o".
    void leaveAndClose(const QString& message) override;

private:
    MainWindowShell& window_;
};

} // namespace kelmo
