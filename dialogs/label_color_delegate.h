#pragma once
// The colour column of the Labels window. Its cells hold the colour as text
// and are drawn as drop-downs; a real drop-down (the given colours first,
// shown by their numbers, then the named colours) is made only for the cell
// being edited, so that a list of thousands of labels costs no widget per
// row. What is typed or picked is posted at once; a picked colour as its
// decimal Windows colour value.
#include <QStyledItemDelegate>
#include <vector>

class QStandardItemModel;

namespace kelmo {

class LabelColorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The colours are Windows colour values 0x00BBGGRR.
    LabelColorDelegate(const std::vector<int>& firstColors, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // The drop-down's list, shared by every editor.
    QStandardItemModel* colors_;
};

} // namespace kelmo
