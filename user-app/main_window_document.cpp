// The user program's document commands, as thin handlers of the document
// object, on the personal calendar.
#include "platform/app/application.h"
#include "platform/app/guarded_slot.h"
#include "platform/widgets/application_menu.h"
#include "shared-app/calendar/calendar_store.h"
#include "shared-app/calendar/open_calendar_file.h"
#include "shared-app/calendar/scheduler_calendar_view.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/document/document_ribbon.h"
#include "shared-app/shell/shell_document_host.h"
#include "user-app/exchange/group_calendar_exchange.h"
#include "user-app/main_window.h"

namespace kelmo {

// What the document commands reach of the user program's window: the
// personal calendar, which a replacement uploads when online.
class TForm1::DocumentHostAdapter : public ShellDocumentHost {
public:
    explicit DocumentHostAdapter(TForm1& form) : ShellDocumentHost(form), form_(form) {}

    // Read from the view on each call, so the answer follows a change of the setting and nothing
    // is kept here.
    int resourcesPerPage() const override { return form_.personalView_->ResourcesPerPage(); }
    void clearCalendar() override { ClearCalendar(form_.Storage); }
    void addOwnResource() override { form_.AddOwnResource(); }
    // Loads straight into the personal storage and its view, under the window's network name.
    // Unlike restoreFromBackup, this step itself sets neither the document name nor CurrentFile
    // nor Modified.
    void openCalendarFile(const std::string& file) override {
        OpenCalendarFile(file, form_.MyName, form_.Storage, *form_.personalView_);
    }
    void calendarReplaced() override {
        // The timer is stopped before the exchange hears of the change. The other way round, this
        // line would cancel an upload that the exchange had just scheduled.
        form_.CalendarPeredacha->setEnabled(false);
        form_.exchange_->personalCalendarChanged();
    }
    bool calendarWritable() const override { return form_.MyResourceWritable; }

private:
    TForm1& form_;
};

void TForm1::buildDocument() {
    // The host comes first because the commands are built on a reference to it; it has to live as
    // long as they do.
    documentHost_ = std::make_unique<DocumentHostAdapter>(*this);
    documents_ = std::make_unique<DocumentCommands>(*documentHost_, DocumentRules{});
    const DocumentButtons buttons =
        buildDocumentRibbon(ribbon(), *HomeTab, *documents_, "BarLargeButton12");
    // Only the first pair spells out its type, and the braces after it convert to that type. A new
    // entry therefore needs the same button type and a handler without parameters.
    for (const auto& [button, handler] :
         {std::pair{buttons.newCalendar, &TForm1::BarButton41Click},
          {buttons.open, &TForm1::BarButton27Click},
          {buttons.save, &TForm1::BarButton29Click},
          {buttons.saveAs, &TForm1::BarButton39Click},
          {buttons.importCalendar, &TForm1::BarButton105Click},
          {buttons.saveCopy, &TForm1::BarButton106Click}})
        connect(button, &QAbstractButton::clicked, this, guardedSlot(this, handler));
    // This signal carries an index, so a lambda passes it on inside Application::guarded, where
    // the buttons above use guardedSlot.
    connect(buttons.menu, &ApplicationMenu::extraPaneItemClick, this, [this](int index) {
        Application::guarded([&] { ApplicationMenuExtraPaneItemClick(index); });
    });
    // The store is given a raw pointer, while documents_ stays the owner. Code that replaces
    // documents_ later has to register the new object as well.
    propertiesStore().add(documents_.get(), {"paths"});
}

void TForm1::SaveCalendarFile() {
    documents_->SaveCalendarFile();
}

void TForm1::BarButton41Click() {
    documents_->newCalendar();
}

void TForm1::BarButton27Click() {
    documents_->open();
}

void TForm1::BarButton29Click() {
    documents_->save();
}

void TForm1::BarButton39Click() {
    documents_->saveAs();
}

void TForm1::BarButton105Click() {
    documents_->importCalendar();
}

void TForm1::BarButton106Click() {
    documents_->saveCopy();
}

void TForm1::ApplicationMenuExtraPaneItemClick(int index) {
    documents_->openRecent(index);
}

} // namespace kelmo
