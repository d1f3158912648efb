#pragma once
// A secondary window: dialog border, white, centred on the screen when shown.
// created() runs its creation handler FormCreate once, like loaded() of the
// main window; an exception escaping it is shown and ends only the handler.
#include <QDialog>

class QPushButton;

namespace kelmo {

class DialogForm : public QDialog {
    Q_OBJECT
public:
    DialogForm(const QString& name, const QString& caption, QWidget* parent = nullptr);

    void created();

protected:
    virtual void FormCreate() {}
    // A push button of the window, named as the design names it.
    QPushButton* namedButton(const QString& caption, const char* name);
    // The window's default button btnSave2 ("Save" unless it says otherwise),
    // and BtnCancel1, which closes the window without saving.
    QPushButton* saveButton(const QString& caption = QStringLiteral("Save"));
    QPushButton* cancelButton();
    void showEvent(QShowEvent* event) override;
};

} // namespace kelmo
