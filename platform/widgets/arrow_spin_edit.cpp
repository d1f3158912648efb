/*
 * Sets up a spin box with a read-only text field and turns the page keys into large steps.
 */
#include "platform/widgets/arrow_spin_edit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kelmo {

ArrowSpinEdit::ArrowSpinEdit(const QString& name, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent) {
    setObjectName(name);
    setRange(minimum, maximum);
    lineEdit()->setReadOnly(true);
}

void ArrowSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // stepBy() keeps to the range: from 95 with a maximum of 100, a step of 10 ends at 100.
        stepBy(event->key() == Qt::Key_PageUp ? largeStep_ : -largeStep_);
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

} // namespace kelmo
