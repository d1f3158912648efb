#pragma once
// The Email Reminder Options window: the SMTP settings of reminder e-mails.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TEReminderForm : public DialogForm {
    Q_OBJECT
public:
    explicit TEReminderForm(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
