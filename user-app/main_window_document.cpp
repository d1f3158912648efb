// The user program's document commands, as thin handlers of the document
// object, on the personal calendar.
#include "platform/app/application.h"
#include "platform/app/guarded_slot.h"
#include "platform/widgets/application_menu.h"
#include "shared-app/document/document_commands.h"
#include "shared-app/document/document_ribbon.h"
#include "user-app/main_window_document_host.h"

namespace kelmo {

void TForm1::buildDocument() {
    documentHost_ = std::make_unique<DocumentHostAdapter>(*this);
    documents_ = std::make_unique<DocumentCommands>(*documentHost_, DocumentRules{});
    const DocumentButtons buttons =
        buildDocumentRibbon(ribbon(), *HomeTab, *documents_, "BarLargeButton12");
    for (const auto& [button, handler] :
         {std::pair{buttons.newCalendar, &TForm1::BarButton41Click},
          {buttons.open, &TForm1::BarButton27Click},
          {buttons.save, &TForm1::BarButton29Click},
          {buttons.saveAs, &TForm1::BarButton39Click},
          {buttons.importCalendar, &TForm1::BarButton105Click},
          {buttons.saveCopy, &TForm1::BarButton106Click}})
        connect(button, &QAbstractButton::clicked, this, guardedSlot(this, handler));
    connect(buttons.menu, &ApplicationMenu::extraPaneItemClick, this, [this](int index) {
        Application::guarded([&] { ApplicationMenuExtraPaneItemClick(index); });
    });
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
