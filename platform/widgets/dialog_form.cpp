#include "platform/widgets/dialog_form.h"

#include "platform/app/application.h"

#include <QGuiApplication>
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

void DialogForm::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

} // namespace kelmo
