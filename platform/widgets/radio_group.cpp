/*
 * Builds a group box with one radio button per text and gives each button its position in the list
 * as its id in the QButtonGroup, so that ids and item indexes are the same numbers.
 */
#include "platform/widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelmo {

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items,
                       QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        buttons_->addButton(button, index);
        layout->addWidget(button);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A new choice toggles two buttons, the old one off and the new one on; the test keeps
        // this to one clicked().
        if (checked)
            emit clicked();
    });
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index without a button, such as -1, leaves the choice as it is.
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

} // namespace kelmo
