#include "platform/widgets/ribbon_form.h"

#include "platform/app/application.h"

#include <QCloseEvent>
#include <cstdio>

namespace kelmo {

RibbonForm::RibbonForm(const QString& name, const QString& propertyStoreFile, QWidget* parent)
    : QMainWindow(parent), ribbon_(new Ribbon(this)), statusBar_(new StatusBar(this)),
      properties_(propertyStoreFile) {
    setObjectName(name);
    setMenuWidget(ribbon_);
    setStatusBar(statusBar_);
}

// By now the derived windows have freed their own members, and what the
// store keeps of them is lost: a window that closed stored everything then.
RibbonForm::~RibbonForm() {
    if (!statesStoredAtClose_)
        storeStates();
}

void RibbonForm::storeStates() {
    try {
        properties_.store();
    } catch (const std::exception& error) {
        // The window is going: nothing is left to show it in.
        std::fprintf(stderr, "%s\n", error.what());
    }
}

void RibbonForm::setCaption(const QString& caption) {
    caption_ = caption;
    updateTitle();
}

void RibbonForm::setDocumentName(const QString& name) {
    documentName_ = name;
    updateTitle();
}

void RibbonForm::updateTitle() {
    setWindowTitle(documentName_.isEmpty() ? caption_ : documentName_ + " - " + caption_);
}

void RibbonForm::loaded() {
    properties_.restore();
    for (PropertyStore* store : std::as_const(otherStores_))
        store->restore();
    Application::guarded([this] { FormCreate(); });
}

void RibbonForm::closeEvent(QCloseEvent* event) {
    // Ignored first, so that an exception leaving FormClose keeps the window open.
    event->ignore();
    CloseAction action = CloseAction::Hide;
    FormClose(action);
    if (action == CloseAction::None)
        return;
    event->accept();
    storeStates();
    statesStoredAtClose_ = true;
    emit closed();
}

} // namespace kelmo
