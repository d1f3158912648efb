#pragma once
// What the main-window commands reach of the main window.
#include "platform/app/ask_service.h"
#include "platform/app/silent_abort.h"
#include "platform/text/code_page.h"
#include "user-app/commands/commands_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"
#include "user-app/presence/datagrams.h"
#include "user-app/presence/presence.h"

#include <QFileInfo>

namespace kelmo {

class TForm1::CommandsHostAdapter : public CommandsHost {
public:
    explicit CommandsHostAdapter(TForm1& form) : form_(form) {}

    MainWindowContext windowContext() override { return form_.windowContext(); }
    bool settingsFileExists() const override {
        return QFileInfo::exists(programFolder() + form_.settings_.settingsFile);
    }
    std::string networkName() const override { return form_.MyName; }
    // As start-up reads it: the host name when the file holds none, or one
    // that cannot be a network name.
    void readNetworkName() override {
        form_.MyName = toCodePage(form_.IPInfo1.hostName());
        form_.readNetworkNameSetting();
    }
    bool online() const override { return form_.Online(); }
    bool modified() const override { return form_.Modified; }
    void setModified(bool modified) override { form_.Modified = modified; }
    void beginPersonalEdit() override {
        form_.Modified = true;
        form_.exchange_->editBegan();
    }
    void endPersonalEdit() override { form_.endPersonalEdit(); }
    void stopUpload() override { form_.CalendarPeredacha->setEnabled(false); }
    void startUpload(bool evenOffline) override {
        if (evenOffline || form_.Online())
            form_.CalendarPeredacha->setEnabled(true);
    }
    Presence& presence() override { return *form_.presence_; }
    void applyWorkRange() override { form_.applyWorkRange(); }
    void showDocumentAndSave(const std::string& name) override {
        if (form_.CurrentFile.empty()) {
            form_.setDocumentName(toQString(name));
            return;
        }
        form_.setDocumentName(toQString(name + "  " + form_.CurrentFile));
        form_.SaveBeforeQuitting();
    }
    bool settleUnsavedChanges() override {
        try {
            form_.SettleChangesBeforeQuitting();
        } catch (const SilentAbort&) {
            return false;
        }
        return true;
    }
    void leaveAndClose(const QString& message) override;

private:
    TForm1& form_;
};

} // namespace kelmo
