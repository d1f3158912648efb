#pragma once
// The My Resource window: the program's name on the network.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm4 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm4(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
