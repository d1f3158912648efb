#include "platform/widgets/ribbon_form.h"

#include "platform/app/application.h"
#include "platform/widgets/window_bounds.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>

namespace kelmo {

RibbonForm::RibbonForm(const QString& name, const QString& propertyStoreFile, QWidget* parent)
    : QMainWindow(parent), ribbon_(new Ribbon(this)), statusBar_(new StatusBar(this)),
      properties_(propertyStoreFile) {
    setObjectName(name);
    setMenuWidget(ribbon_);
    setStatusBar(statusBar_);
    properties_.add(this, {"geometry"});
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
    placeOnScreen();
    Application::guarded([this] { FormCreate(); });
}

// Stored bounds were restored when the window has been resized: nothing
// else sizes it before it is loaded.
void RibbonForm::placeOnScreen() {
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (const std::optional<QRect> tile =
            tileBounds(qEnvironmentVariable("KELMO_WINDOW_TILE"), available))
        placeFrame(*tile);
    else if (!testAttribute(Qt::WA_Resized))
        placeFrame(firstBounds(kPreferredSize, available));
    else if (!available.contains(geometry()))
        placeFrame(boundsOnScreen(geometry(), available));
}

void RibbonForm::placeFrame(const QRect& bounds) {
    frameBounds_ = bounds;
    resize(bounds.size());
    move(bounds.topLeft());
}

// A window that was sized since, by code or by the window system, keeps the
// size it was given.
void RibbonForm::fitFrame() {
    if (size() != frameBounds_->size()) {
        frameBounds_.reset();
        return;
    }
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    frameBounds_.reset();
    resize(size() - frame);
}

// The frame comes with the first move of a shown window.
bool RibbonForm::event(QEvent* event) {
    if (frameBounds_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        fitFrame();
    return QMainWindow::event(event);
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
