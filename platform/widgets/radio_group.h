#pragma once
// A captioned group of radio buttons, one item chosen by its index. Choosing
// another item, by the user or by code, emits clicked(); choosing the item
// that is already chosen emits nothing.
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace kelmo {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items,
               QWidget* parent = nullptr);

    // -1 while no item is chosen.
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    void clicked();

private:
    QButtonGroup* buttons_;
};

} // namespace kelmo
