#pragma once
// What the commands reach of the user program's window: the personal
// calendar's edits and its upload.
#include "shared-app/shell/shell_commands_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

namespace kelmo {

class TForm1::CommandsHostAdapter : public CommandsHostBase {
public:
    explicit CommandsHostAdapter(TForm1& form) : CommandsHostBase(form), form_(form) {}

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

} // namespace kelmo
