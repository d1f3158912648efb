#pragma once
// What the group calendar exchange reaches of the main window: its network
// name and access flag, the personal scheduler's event operations, the status
// panels, the command buttons by name.
#include "platform/text/code_page.h"
#include "platform/widgets/ribbon.h"
#include "user-app/exchange/exchange_host.h"
#include "user-app/main_window.h"
#include "user-app/read_only/read_only_reason.h"

namespace kelmo {

class TForm1::ExchangeHostAdapter : public ExchangeHost {
public:
    explicit ExchangeHostAdapter(TForm1& form) : form_(form) {}

    std::string MyName() const override { return form_.MyName; }
    void SetMyResourceWritableFlag(bool writable) override { form_.MyResourceWritable = writable; }
    bool MyResourceWritableFlag() const override { return form_.MyResourceWritable; }
    void OwnRightApplied(bool writable) override {
        form_.readOnlyReason_->ownRightApplied(writable);
    }
    void SetPersonalEventOperations(bool allowed) override {
        form_.Scheduler->SetReadOnly(!allowed);
    }
    bool MyResourcePageActive() const override {
        return form_.PageControl1->activePage() == form_.TabSheet1;
    }
    void ShowAccessIndicators(bool readWriteLit) override {
        form_.showAccessIndicators(readWriteLit);
    }
    // A command whose button the ribbon does not hold yet has nothing to switch.
    void SetCommandButtonEnabled(std::string_view name, bool enabled) override {
        form_.ribbon().setItemEnabled(QString::fromLatin1(name.data(), qsizetype(name.size())),
                                      enabled);
    }
    void ShowNote(const std::string& text) override { form_.showNote(toQString(text)); }
    void ReceivedCalendarLoaded() override { form_.receivedCalendarLoaded(); }

private:
    TForm1& form_;
};

} // namespace kelmo
