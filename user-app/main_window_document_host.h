/*
 * Lets the document commands work on the main window's personal calendar without knowing the
 * window: each call is passed on to the form's storage, view, exchange or access flag. The adapter
 * keeps nothing but a reference to the form, which must outlive it. Changing the calendar and
 * announcing the change are separate calls, the latter being calendarReplaced.
 */
#pragma once
// What the document commands reach of the user program's window: the
// personal calendar, which a replacement uploads when online.
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/open_calendar_file.h"
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "shared-app/shell/shell_document_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

namespace kelmo {

class TForm1::DocumentHostAdapter : public ShellDocumentHost {
public:
    explicit DocumentHostAdapter(TForm1& form) : ShellDocumentHost(form), form_(form) {}

    int resourcesPerPage() const override { return form_.personalView_->ResourcesPerPage(); }
    void clearCalendar() override { ClearCalendar(form_.Storage); }
    void addOwnResource() override { form_.AddOwnResource(); }
    void openCalendarFile(const std::string& file) override {
        OpenCalendarFile(file, form_.MyName, form_.Storage, *form_.personalView_);
    }
    void calendarReplaced() override {
        // Ends a pending upload first; personalCalendarChanged then decides afresh about the next
        // one.
        form_.CalendarPeredacha->setEnabled(false);
        form_.exchange_->personalCalendarChanged();
    }
    bool calendarWritable() const override { return form_.MyResourceWritable; }

private:
    TForm1& form_;
};

} // namespace kelmo
