/*
 * Sets up a fixed-size dialog with a white background, moves it to the middle of the primary
 * screen at each show, and gives derived windows helpers for their buttons. FormCreate is virtual,
 * so created() has to be called after construction, when the derived object is complete.
 */
#include "platform/widgets/dialog_form.h"

#include "platform/app/application.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace kelmo {

DialogForm::DialogForm(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(name);
    setWindowTitle(caption);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

void DialogForm::created() {
    Application::guarded([this] { FormCreate(); });
}

QPushButton* DialogForm::namedButton(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QPushButton* DialogForm::saveButton(const QString& caption) {
    QPushButton* save = namedButton(caption, "btnSave2");
    save->setDefault(true);
    return save;
}

QPushButton* DialogForm::cancelButton() {
    QPushButton* cancel = namedButton(QStringLiteral("Cancel"), "BtnCancel1");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

void DialogForm::showEvent(QShowEvent* event) {
    // rect() starts at 0,0, so its centre is the offset from the window's corner: a 400 by 300
    // window on a 1920 by 1040 area at 0,0 moves to 959 - 199 = 760, 519 - 149 = 370.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace kelmo
