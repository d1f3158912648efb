#pragma once
// A button of the ribbon, large (icon above the caption) or small (icon beside
// it). A toggle button keeps a down state (Qt's checked state). The click
// handler is connected to clicked(), which only the user's press emits:
// setting the down state by code runs no handler.
//
// A large button gives way when its group is short of room: its caption takes
// two lines, or it is shown as a small button. Its caption stays its text()
// whatever it looks like, and its hint names it.
#include <QToolButton>

class QMenu;

namespace kelmo {

class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    enum class Size { Large, Small };
    enum class Look { Large, LargeTwoLines, Small };

    RibbonButton(const QString& name, const QString& caption, Size size, QWidget* parent = nullptr);

    Size size() const { return size_; }
    // A toggle button stays down after a click until clicked again; its down
    // state is isChecked()/setChecked().
    void setToggle(bool toggle) { setCheckable(toggle); }
    // The menu that a press of the button drops down, made at the first call.
    QMenu* dropDown();

    Look look() const { return look_; }
    void setLook(Look look);
    // The size the button needs to show its whole caption in a look.
    QSize sizeFor(Look look) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override;
    void changeEvent(QEvent* event) override;

private:
    QString shownCaption(Look look) const;

    Size size_;
    Look look_;
    // The caption in two lines, kept for the caption and font it was made for.
    mutable QString twoLinesOf_;
    mutable QString twoLines_;
};

} // namespace kelmo
