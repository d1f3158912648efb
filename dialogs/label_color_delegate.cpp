/*
 * Edits colour cells through a combo box whose list is built once, in the constructor. Each change
 * of the box's text emits commitData, which leads the view to setModelData and, once the model
 * reports the change, back to setEditorData. That return trip ends there because an equal text is
 * not set again. Picking an entry uses the same path, by rewriting the text as a number.
 */
#include "dialogs/label_color_delegate.h"

#include "platform/scheduler/control/event_labels.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>

namespace kelmo {
namespace {

QIcon swatch(int color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(fromTColor(color));
    return QIcon(pixmap);
}

void addColor(QStandardItemModel& colors, int color, const QString& caption) {
    auto* item = new QStandardItem(swatch(color), caption);
    // The number is kept apart from the caption, which may be a name; the pick handler in
    // createEditor reads it from this role.
    item->setData(color, Qt::UserRole);
    colors.appendRow(item);
}

} // namespace

LabelColorDelegate::LabelColorDelegate(const std::vector<int>& firstColors, QObject* parent)
    : QStyledItemDelegate(parent), colors_(new QStandardItemModel(this)) {
    for (const int color : firstColors)
        addColor(*colors_, color, QString::number(color));
    // Duplicates are not removed: a given colour that also has a name appears twice, once by
    // number and once by name.
    for (const QString& name : QColor::colorNames())
        addColor(*colors_, toTColor(QColor(name)), name);
}

QWidget* LabelColorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setMaxVisibleItems(15);
    box->setModel(colors_);
    // The box puts the caption in its text before this signal comes, so the number replaces it:
    // picking "red" ends as 255, red being the lowest byte.
    connect(box, &QComboBox::activated, box, [box](int item) {
        box->setEditText(QString::number(box->itemData(item, Qt::UserRole).toInt()));
    });
    // Qt makes editors in a const function; posting is a signal of the delegate.
    auto* self = const_cast<LabelColorDelegate*>(this);
    // By default a delegate commits when editing ends; this commits at every keystroke, half-typed
    // texts included.
    connect(box, &QComboBox::editTextChanged, self, [self, box] { emit self->commitData(box); });
    return box;
}

// A posted text comes back here: the box keeps its cursor.
void LabelColorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (box->currentText() != text)
        box->setEditText(text);
}

void LabelColorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    // The text goes to the model unchecked, so readers of the cell must cope with texts that are
    // no colour.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

void LabelColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionComboBox box;
    box.rect = option.rect;
    box.state = option.state;
    box.direction = option.direction;
    box.palette = option.palette;
    box.fontMetrics = option.fontMetrics;
    box.currentText = index.data(Qt::DisplayRole).toString();
    // An option without a widget falls back to the application's style.
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, option.widget);
    // The complex control draws only the frame and arrow. The text is a separate element and comes
    // second, so that the frame does not cover it.
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, option.widget);
}

} // namespace kelmo
