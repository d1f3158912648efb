/*
 * Puts four kinds of Qt editor behind one QVariant value. The constructor makes the editor for the
 * kind and connects its change signal to changed(). kind_ is set there and stays the same, so
 * value() and setValue() cast the editor by it without a check. setRange and setItems test the
 * editor's real type instead and do nothing for a kind they do not suit.
 */
#include "platform/widgets/ribbon_edit_item.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

namespace kelmo {

RibbonEditItem::RibbonEditItem(const QString& name, const QString& caption, Kind kind,
                               QWidget* parent)
    : QWidget(parent), kind_(kind), caption_(new QLabel(caption, this)) {
    setObjectName(name);
    switch (kind) {
    case Kind::Text: {
        auto* edit = new QLineEdit(this);
        connect(edit, &QLineEdit::textChanged, this, &RibbonEditItem::changed);
        editor_ = edit;
        break;
    }
    case Kind::Spin: {
        auto* spin = new QSpinBox(this);
        connect(spin, &QSpinBox::valueChanged, this, &RibbonEditItem::changed);
        editor_ = spin;
        break;
    }
    case Kind::TrackBar: {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setTickPosition(QSlider::TicksAbove);
        // A page step moves by 1 instead of Qt's default of 10.
        slider->setPageStep(1);
        connect(slider, &QSlider::valueChanged, this, &RibbonEditItem::changed);
        // When this signal comes, the slider's sliderPosition() already holds the new place while
        // value() still gives the old one.
        connect(slider, &QSlider::actionTriggered, this, &RibbonEditItem::moved);
        editor_ = slider;
        break;
    }
    case Kind::Combo: {
        auto* combo = new QComboBox(this);
        connect(combo, &QComboBox::currentIndexChanged, this, &RibbonEditItem::changed);
        editor_ = combo;
        break;
    }
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(caption_);
    layout->addWidget(editor_, 1);
    // A hidden label takes no room in the layout, so without a caption the editor gets the whole
    // width.
    caption_->setVisible(!caption.isEmpty());
}

void RibbonEditItem::setRange(int minimum, int maximum) {
    // Qt moves a value outside the new range to its nearest end, which emits changed(): 0 becomes
    // 1 when the range is set to 1 to 10.
    if (auto* spin = qobject_cast<QSpinBox*>(editor_))
        spin->setRange(minimum, maximum);
    else if (auto* slider = qobject_cast<QSlider*>(editor_))
        slider->setRange(minimum, maximum);
}

void RibbonEditItem::setItems(const QStringList& items) {
    if (auto* combo = qobject_cast<QComboBox*>(editor_)) {
        // Clearing a filled combo box sets its index to -1, and the first item added sets it to 0,
        // so handlers of changed() run while the items are replaced, even by equal ones.
        combo->clear();
        combo->addItems(items);
    }
}

void RibbonEditItem::setReadOnly(bool readOnly) {
    // Sliders and combo boxes have no read-only mode here and are disabled instead, so they also
    // lose the keyboard focus.
    if (auto* edit = qobject_cast<QLineEdit*>(editor_))
        edit->setReadOnly(readOnly);
    else if (auto* spin = qobject_cast<QSpinBox*>(editor_))
        spin->setReadOnly(readOnly);
    else
        editor_->setEnabled(!readOnly);
}

void RibbonEditItem::setHint(const QString& hint) {
    setToolTip(hint);
    editor_->setToolTip(hint);
}

QVariant RibbonEditItem::value() const {
    switch (kind_) {
    case Kind::Text:
        return static_cast<QLineEdit*>(editor_)->text();
    case Kind::Spin:
        return static_cast<QSpinBox*>(editor_)->value();
    case Kind::TrackBar:
        return static_cast<QSlider*>(editor_)->value();
    case Kind::Combo:
        return static_cast<QComboBox*>(editor_)->currentIndex();
    }
    return {};
}

void RibbonEditItem::setValue(const QVariant& value) {
    // toInt() gives 0 for a value that does not convert. Spin boxes and sliders limit a number to
    // their range, and a combo box given -1 shows no choice.
    switch (kind_) {
    case Kind::Text:
        static_cast<QLineEdit*>(editor_)->setText(value.toString());
        break;
    case Kind::Spin:
        static_cast<QSpinBox*>(editor_)->setValue(value.toInt());
        break;
    case Kind::TrackBar:
        static_cast<QSlider*>(editor_)->setValue(value.toInt());
        break;
    case Kind::Combo:
        static_cast<QComboBox*>(editor_)->setCurrentIndex(value.toInt());
        break;
    }
}

} // namespace kelmo
