#pragma once
// A group of a ribbon tab: large buttons, and small buttons, labels and edit
// items stacked three to a column, over the group's caption. A group that its
// tab cannot give the room it wants gives way, gentlest first: its large
// buttons break their captions into two lines, then become small buttons with
// the caption beside, and at last the group collapses into one button that
// drops the whole group down.
#include "platform/widgets/ribbon_edit_item.h"
#include "platform/widgets/ribbon_group_body.h"
#include "platform/widgets/ribbon_submenu.h"

#include <QFrame>

class QLabel;

namespace kelmo {

class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    RibbonGroup(const QString& caption, QWidget* parent = nullptr);

    QString caption() const;
    RibbonButton* addLargeButton(const QString& name, const QString& caption,
                                 const QIcon& icon = {});
    RibbonButton* addSmallButton(const QString& name, const QString& caption,
                                 const QIcon& icon = {});
    RibbonSubmenu* addSubmenu(const QString& name, const QString& caption, RibbonButton::Size size,
                              const QIcon& icon = {});
    RibbonEditItem* addEditItem(const QString& name, const QString& caption,
                                RibbonEditItem::Kind kind);
    // A text the program sets, shown after its caption; the label returned
    // holds the text alone.
    QLabel* addLabel(const QString& name, const QString& caption, const QString& text);

    RibbonFit fit() const { return fit_; }
    void setFit(RibbonFit fit);
    // The width the group takes in a fit; its height is the same in all.
    int widthFor(RibbonFit fit) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void collapse();
    void expand();
    void placeContent();

    RibbonGroupBody* body_;
    // Shown while the group is collapsed: its drop-down is dropped_, which
    // then holds the body.
    RibbonButton* collapsed_;
    QWidget* dropped_;
    RibbonFit fit_ = RibbonFit::Full;
};

} // namespace kelmo
