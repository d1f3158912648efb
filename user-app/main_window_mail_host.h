#pragma once
// What the reminder e-mails reach of the main window: the personal calendar
// and whether an edit holds it.
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/mail/reminder_mail.h"
#include "user-app/main_window.h"

namespace kelmo {

class TForm1::MailHostAdapter : public ReminderMailHost {
public:
    explicit MailHostAdapter(TForm1& form) : form_(form) {}

    TSchedulerStorage& mailCalendar() override { return form_.Storage; }
    bool eventEditing() const override { return form_.exchange().EventEditing(); }

private:
    TForm1& form_;
};

} // namespace kelmo
