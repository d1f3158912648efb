#include "dialogs/email_reminder_form.h"

namespace kelmo {

TEReminderForm::TEReminderForm(const MainWindowContext& context, QWidget* parent)
    : DialogForm("EReminderForm", "Email Reminder Options", parent), context_(context) {
}

} // namespace kelmo
