#pragma once
// A number field that only its arrows change: the up and down arrows (and
// keys) step by one, Page Up and Page Down by the large step; nothing can be
// typed into it.
#include <QSpinBox>

namespace kelmo {

class ArrowSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    ArrowSpinEdit(const QString& name, int minimum, int maximum, QWidget* parent = nullptr);

    int largeStep() const { return largeStep_; }
    void setLargeStep(int step) { largeStep_ = step; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int largeStep_ = 10;
};

} // namespace kelmo
