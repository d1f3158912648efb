#pragma once
// A text field with an ellipsis button at its end; the button's click is
// buttonClicked(). Read-only, the field shows what the button chose.
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace kelmo {

class ButtonEdit : public QWidget {
    Q_OBJECT
public:
    explicit ButtonEdit(const QString& name, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setReadOnly(bool readOnly);
    QLineEdit* field() const { return field_; }
    QToolButton* button() const { return button_; }

signals:
    void buttonClicked();

private:
    QLineEdit* field_;
    QToolButton* button_;
};

} // namespace kelmo
