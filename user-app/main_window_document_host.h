#pragma once
// What the document commands reach of the user program's window: the
// personal calendar, which a replacement uploads when online.
#include "platform/text/code_page.h"
#include "user-app/calendar/calendar_store.h"
#include "user-app/calendar/open_calendar_file.h"
#include "user-app/calendar/scheduler_calendar_view.h"
#include "user-app/document/document_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

namespace kelmo {

class TForm1::DocumentHostAdapter : public DocumentHost {
public:
    explicit DocumentHostAdapter(TForm1& form) : form_(form) {}

    TSchedulerStorage& calendar() override { return form_.Storage; }
    int resourcesPerPage() const override { return form_.personalView_->ResourcesPerPage(); }
    std::string currentFile() const override { return form_.CurrentFile; }
    void setCurrentFile(const std::string& file) override { form_.CurrentFile = file; }
    bool modified() const override { return form_.Modified; }
    void setModified(bool modified) override { form_.Modified = modified; }
    std::string myName() const override { return form_.MyName; }
    void setDocumentName(const std::string& name) override {
        form_.setDocumentName(toQString(name));
    }
    std::string settingsFile() const override { return toCodePage(form_.settings().settingsFile); }
    QString programFolder() const override { return MainWindowShell::programFolder(); }
    void clearCalendar() override { ClearCalendar(form_.Storage, *form_.personalView_); }
    void addOwnResource() override { form_.AddOwnResource(); }
    void openCalendarFile(const std::string& file) override {
        OpenCalendarFile(file, form_.MyName, form_.Storage, *form_.personalView_);
    }
    void calendarReplaced() override {
        form_.CalendarPeredacha->setEnabled(false);
        form_.exchange_->personalCalendarChanged();
    }
    bool calendarWritable() const override { return form_.MyResourceWritable; }

private:
    TForm1& form_;
};

} // namespace kelmo
