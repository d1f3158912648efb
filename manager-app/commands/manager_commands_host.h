#pragma once
// What the commands reach of the manager's window: its edit lock and the
// publication of the group calendar, which runs only while it serves.
#include "manager-app/manager_form.h"
#include "user-app/shell/shell_commands_host.h"

namespace kelmo {

class ManagerForm::CommandsHostAdapter : public CommandsHostBase {
public:
    explicit CommandsHostAdapter(ManagerForm& form) : CommandsHostBase(form), form_(form) {}

    bool online() const override { return form_.Serving(); }
    void beginPersonalEdit() override {
        form_.Modified = true;
        form_.EventEditing = true;
    }
    void endPersonalEdit() override { form_.endEdit(); }
    void stopUpload() override { form_.CalendarPeredacha->setEnabled(false); }
    void startUpload(bool evenOffline) override {
        if (evenOffline || form_.Serving())
            form_.CalendarPeredacha->setEnabled(true);
    }

private:
    ManagerForm& form_;
};

} // namespace kelmo
