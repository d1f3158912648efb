#pragma once
// What a ribbon group shows: its items in columns over its caption. Large
// buttons take a column each, the other items stack three to a column; in
// the fit of small buttons the large ones stack as well. The height is the
// same in every fit, so the ribbon keeps its height as groups give way.
#include "platform/widgets/ribbon_button.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QLabel;

namespace kelmo {

// How a group is laid out, from the roomiest to the narrowest.
enum class RibbonFit { Full, TwoLineCaptions, SmallButtons, Collapsed };

class RibbonGroupBody : public QWidget {
public:
    RibbonGroupBody(const QString& caption, QWidget* parent);

    QString caption() const;
    void addLarge(RibbonButton* button);
    void addSmall(QWidget* item);
    // Any fit but Collapsed, which is the group's.
    void setFit(RibbonFit fit);
    int widthFor(RibbonFit fit) const;
    // The same in every fit.
    int heightHint() const;
    QSize sizeHint() const override { return {widthFor(fit_), heightHint()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The first icon among the buttons; none when no button has one.
    QIcon firstIcon() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QPointer<QWidget> widget;
        bool large;
    };
    struct Column {
        std::vector<QWidget*> items;
        bool large = false;
        int width = 0;
    };
    std::vector<Column> columns(RibbonFit fit) const;
    int itemsHeight() const;
    void arrange();

    QLabel* caption_;
    std::vector<Item> items_;
    RibbonFit fit_ = RibbonFit::Full;
};

} // namespace kelmo
