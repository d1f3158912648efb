#pragma once
// The main window of a program: ribbon on top, status bar below, a property
// store for its components' states, and the life of a form: the constructor
// builds the components, loaded() restores their stored states (the window's
// bounds among them), puts the window on the screen it finds and then runs
// the creation handler FormCreate, closing runs FormClose (an exception in it,
// a silent abort included, keeps the window open) and then stores the states
// while every component lives; a window that goes without having closed
// stores them when it is destroyed.
#include "platform/widgets/property_store.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"

#include <QMainWindow>
#include <optional>

namespace kelmo {

enum class CloseAction { None, Hide, Free, Minimize };

class RibbonForm : public QMainWindow {
    Q_OBJECT
public:
    RibbonForm(const QString& name, const QString& propertyStoreFile, QWidget* parent = nullptr);
    ~RibbonForm() override;

    Ribbon& ribbon() const { return *ribbon_; }
    StatusBar& statusPanels() const { return *statusBar_; }
    PropertyStore& propertiesStore() { return properties_; }
    // Another store of the window's components (print settings), restored
    // with the window's own when it is loaded; its owner stores it.
    void restoreWhenLoaded(PropertyStore& store) { otherStores_.append(&store); }

    // The title bar shows the document name and the caption.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setDocumentName(const QString& name);
    QString documentName() const { return documentName_; }

    // Restores the component states, puts the window on the screen, then runs
    // FormCreate; an exception that escapes FormCreate is shown and ends only
    // the handler. The window keeps its stored bounds, brought onto the
    // screen; without any it takes a size that fits the screen, centred.
    // KELMO_WINDOW_TILE ("COLUMNSxROWS+COLUMN+ROW", window_bounds.h) puts it
    // in a tile of the screen instead, frame included, so that the windows
    // of an office started together sit side by side.
    void loaded();

    // The size a window without stored bounds takes where the screen has room.
    static constexpr QSize kPreferredSize{1280, 800};

signals:
    // The window accepted its close: the program ends.
    void closed();

protected:
    virtual void FormCreate() {}
    virtual void FormClose(CloseAction& action) { (void)action; }
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeOnScreen();
    // Outer bounds: the frame that the window system adds is known only once
    // the window is shown, and the window is then made smaller by it.
    void placeFrame(const QRect& bounds);
    void fitFrame();
    void updateTitle();
    // A failure is reported on the error output: the window is going.
    void storeStates();

    // First: events reach the window while its components are being made.
    std::optional<QRect> frameBounds_;
    Ribbon* ribbon_;
    StatusBar* statusBar_;
    PropertyStore properties_;
    QList<PropertyStore*> otherStores_;
    QString caption_;
    QString documentName_;
    bool statesStoredAtClose_ = false;
};

} // namespace kelmo
