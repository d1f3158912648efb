/*
 * Lays out a group's items in columns above a centred caption and reports the size this needs.
 * columns() is the shared core: widthFor() uses it to measure a fit that need not be the current
 * one, and arrange() uses it to place the items in the current fit. Large and small items live in
 * one list, so the order of adding decides the order on screen. The list does not keep items
 * alive: a deleted one leaves a null pointer, which the loops have to pass over.
 */
#include "platform/widgets/ribbon_group_body.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace kelmo {
namespace {

constexpr int kSmallRows = 3;
constexpr int kMargin = 2;
constexpr int kColumnSpacing = 1;

RibbonButton::Look largeLook(RibbonFit fit) {
    switch (fit) {
    case RibbonFit::Full:
        return RibbonButton::Look::Large;
    case RibbonFit::TwoLineCaptions:
        return RibbonButton::Look::LargeTwoLines;
    default:
        return RibbonButton::Look::Small;
    }
}

} // namespace

RibbonGroupBody::RibbonGroupBody(const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(new QLabel(caption, this)) {
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setForegroundRole(QPalette::PlaceholderText);
}

QString RibbonGroupBody::caption() const {
    return caption_->text();
}

void RibbonGroupBody::addLarge(RibbonButton* button) {
    button->setParent(this);
    // A button added after the group has narrowed must start in the look of the present fit, as
    // setFit() returns early when the fit stays the same.
    button->setLook(largeLook(fit_));
    items_.push_back({button, true});
    updateGeometry();
}

void RibbonGroupBody::addSmall(QWidget* item) {
    item->setParent(this);
    items_.push_back({item, false});
    updateGeometry();
}

void RibbonGroupBody::setFit(RibbonFit fit) {
    if (fit == RibbonFit::Collapsed || fit == fit_)
        return;
    fit_ = fit;
    for (const Item& item : items_) {
        // The cast is sound because only addLarge() stores items with large set, and it accepts
        // nothing but a RibbonButton.
        if (item.large && item.widget)
            static_cast<RibbonButton*>(item.widget.data())->setLook(largeLook(fit));
    }
    updateGeometry();
    // Arranged directly, since a resize event follows only if the body's size changes as well.
    arrange();
}

QIcon RibbonGroupBody::firstIcon() const {
    for (const Item& item : items_) {
        // The cast yields null both for a deleted item and for one that is not a ribbon button, so
        // labels are skipped too.
        if (const auto* button = qobject_cast<const RibbonButton*>(item.widget.data());
            button && !button->icon().isNull())
            return button->icon();
    }
    return {};
}

// Large buttons in a column each unless the fit makes them small; the rest
// three to a column, in the order they were added.
std::vector<RibbonGroupBody::Column> RibbonGroupBody::columns(RibbonFit fit) const {
    std::vector<Column> columns;
    // Starting with a full count makes the first stacked item open a column, and resetting it
    // after a large button keeps later items out of that button's column. For large, four small,
    // large, the full fit gives four columns: the button, three items, one item, the button. With
    // small buttons the same six items fill two columns of three.
    int stacked = kSmallRows;
    for (const Item& item : items_) {
        // isHidden() rather than !isVisible(): items must still count while the body itself is off
        // the screen, as in a closed drop-down.
        if (!item.widget || item.widget->isHidden())
            continue;
        const int width = item.large ? static_cast<const RibbonButton*>(item.widget.data())
                                           ->sizeFor(largeLook(fit))
                                           .width()
                                     : item.widget->sizeHint().width();
        if (item.large && fit != RibbonFit::SmallButtons) {
            columns.push_back({{item.widget}, true, width});
            stacked = kSmallRows;
            continue;
        }
        if (stacked == kSmallRows) {
            columns.emplace_back();
            stacked = 0;
        }
        columns.back().items.push_back(item.widget);
        columns.back().width = std::max(columns.back().width, width);
        ++stacked;
    }
    return columns;
}

// Enough for a large button with a caption in two lines and for three rows
// of small items, whatever the fit.
int RibbonGroupBody::itemsHeight() const {
    int height = 0;
    for (const Item& item : items_) {
        if (!item.widget || item.widget->isHidden())
            continue;
        if (item.large) {
            const auto* button = static_cast<const RibbonButton*>(item.widget.data());
            // With a two-line look 66 high and a small look 24 high the button asks for 72, the
            // larger of 66 and 3 * 24.
            height = std::max({height, button->sizeFor(RibbonButton::Look::LargeTwoLines).height(),
                               kSmallRows * button->sizeFor(RibbonButton::Look::Small).height()});
        } else {
            height = std::max(height, kSmallRows * item.widget->sizeHint().height());
        }
    }
    return height;
}

// The spacing lies only between columns, and the caption sets a lower limit. Columns of 60 and 40
// with a caption of 50 give 60 + 40 + 1 = 101, plus both margins 105; with no items the caption
// alone decides.
int RibbonGroupBody::widthFor(RibbonFit fit) const {
    const std::vector<Column> shown = columns(fit);
    int width = 0;
    for (const Column& column : shown)
        width += column.width;
    if (!shown.empty())
        width += kColumnSpacing * int(shown.size() - 1);
    return std::max(width, caption_->sizeHint().width()) + 2 * kMargin;
}

int RibbonGroupBody::heightHint() const {
    return itemsHeight() + caption_->sizeHint().height() + 2 * kMargin;
}

void RibbonGroupBody::arrange() {
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const int captionHeight = caption_->sizeHint().height();
    // bottom() is the last row inside the rectangle, hence the + 1 to end the caption exactly at
    // the area's lower edge.
    caption_->setGeometry(area.left(), area.bottom() + 1 - captionHeight, area.width(),
                          captionHeight);
    const int itemsHeight = std::max(0, area.height() - captionHeight);
    // In a body 100 high with a caption of 16, the items get 100 - 4 - 16 = 80 and a row 26, the
    // division rounding down. An item 22 high in the second row is centred at 2 + 26 + 2 = 30.
    const int rowHeight = itemsHeight / kSmallRows;
    int x = area.left();
    for (const Column& column : columns(fit_)) {
        for (std::size_t row = 0; row < column.items.size(); ++row) {
            QWidget* item = column.items[row];
            if (column.large) {
                item->setGeometry(x, area.top(), column.width, itemsHeight);
                continue;
            }
            // A button as wide as its caption, as in a menu; editors line up.
            const QSize hint = item->sizeHint();
            const int width = qobject_cast<RibbonButton*>(item)
                                  ? std::min(column.width, hint.width())
                                  : column.width;
            const int height = std::min(rowHeight, hint.height());
            const int top = area.top() + int(row) * rowHeight + (rowHeight - height) / 2;
            item->setGeometry(x, top, width, height);
        }
        x += column.width + kColumnSpacing;
    }
}

// An item that changed its size, came or went.
bool RibbonGroupBody::event(QEvent* event) {
    // Without a QLayout nothing else reacts to these events: the new size hint has to be announced
    // to the parent and the items placed again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::ChildRemoved) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void RibbonGroupBody::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

} // namespace kelmo
