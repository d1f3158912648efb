#pragma once
// What the commands reach of the manager's window: its exchange with the
// user programs, which holds the fetch back during an edit and publishes the
// group calendar only while the manager serves.
#include "manager-app/exchange/manager_exchange.h"
#include "manager-app/manager_form.h"
#include "shared-app/shell/shell_commands_host.h"

namespace kelmo {

class ManagerForm::CommandsHostAdapter : public CommandsHostBase {
public:
    explicit CommandsHostAdapter(ManagerForm& form) : CommandsHostBase(form), form_(form) {}

    bool online() const override { return form_.Serving(); }
    void beginPersonalEdit() override { form_.edits().beginEdit(); }
    void endPersonalEdit() override { form_.edits().endEdit(); }
    void stopUpload() override { form_.exchange().holdPublication(); }
    // The manager's commands ask for it only while serving.
    void startUpload(bool) override { form_.exchange().calendarChanged(); }

private:
    ManagerForm& form_;
};

} // namespace kelmo
