#pragma once
// The Traffic Management window: the network interface the program uses.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TNetworkSetup : public DialogForm {
    Q_OBJECT
public:
    explicit TNetworkSetup(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
