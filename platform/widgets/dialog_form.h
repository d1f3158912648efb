#pragma once
// A secondary window: dialog border, white, centred on the screen when shown.
// created() runs its creation handler FormCreate once, like loaded() of the
// main window; an exception escaping it is shown and ends only the handler.
#include <QDialog>

namespace kelmo {

class DialogForm : public QDialog {
    Q_OBJECT
public:
    DialogForm(const QString& name, const QString& caption, QWidget* parent = nullptr);

    void created();

protected:
    virtual void FormCreate() {}
    void showEvent(QShowEvent* event) override;
};

} // namespace kelmo
