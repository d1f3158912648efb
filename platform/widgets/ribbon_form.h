#pragma once
// The main window of a program: ribbon on top, status bar below, a property
// store for its components' states, and the life of a form: the constructor
// builds the components, loaded() restores their stored states and then runs
// the creation handler FormCreate, closing runs FormClose (an exception in it,
// a silent abort included, keeps the window open) and then stores the states
// while every component lives; a window that goes without having closed
// stores them when it is destroyed.
#include "platform/widgets/property_store.h"
#include "platform/widgets/ribbon.h"
#include "platform/widgets/status_bar.h"

#include <QMainWindow>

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

    // Restores the component states, then runs FormCreate; an exception that
    // escapes FormCreate is shown and ends only the handler.
    void loaded();

signals:
    // The window accepted its close: the program ends.
    void closed();

protected:
    virtual void FormCreate() {}
    virtual void FormClose(CloseAction& action) { (void)action; }
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTitle();
    // A failure is reported on the error output: the window is going.
    void storeStates();

    Ribbon* ribbon_;
    StatusBar* statusBar_;
    PropertyStore properties_;
    QList<PropertyStore*> otherStores_;
    QString caption_;
    QString documentName_;
    bool statesStoredAtClose_ = false;
};

} // namespace kelmo
