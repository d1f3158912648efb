#pragma once
// A button of the ribbon, large (icon above the caption) or small (icon beside
// it). A toggle button keeps a down state (Qt's checked state). The click
// handler is connected to clicked(), which only the user's press emits:
// setting the down state by code runs no handler.
#include <QToolButton>

class QMenu;

namespace kelmo {

class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    enum class Size { Large, Small };

    RibbonButton(const QString& name, const QString& caption, Size size, QWidget* parent = nullptr);

    Size size() const { return size_; }
    // A toggle button stays down after a click until clicked again; its down
    // state is isChecked()/setChecked().
    void setToggle(bool toggle) { setCheckable(toggle); }
    // The menu that a press of the button drops down, made at the first call.
    QMenu* dropDown();

private:
    Size size_;
};

} // namespace kelmo
