/*
 * Joins a text field and a button in one row and passes the button's click on as the widget's own
 * signal.
 */
#include "platform/widgets/button_edit.h"

#include "platform/app/guarded_slot.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace kelmo {

ButtonEdit::ButtonEdit(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    field_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The stretch gives spare width to the field, while the button keeps its size.
    layout->addWidget(field_, 1);
    layout->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, guardedSlot(this, &ButtonEdit::buttonClicked));
}

QString ButtonEdit::text() const {
    return field_->text();
}

void ButtonEdit::setText(const QString& text) {
    field_->setText(text);
}

void ButtonEdit::setReadOnly(bool readOnly) {
    // Only typing is blocked: the button still works and setText() still changes the field.
    field_->setReadOnly(readOnly);
}

} // namespace kelmo
