#pragma once
// The Reminder Sound Options window: whether, which and how often the reminder sound plays.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm3 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm3(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
