/*
 * Shows rows of text cells in a tree widget used as a flat list and finds cells by row number and
 * column name. A name's position in columns_ is also its column index in the view, so addColumn()
 * extends both together. Inserting a row or setting a cell ends in updateImage(), which asks the
 * image handler which icon the row gets.
 */
#include "platform/widgets/tree_list.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace kelmo {

TreeList::TreeList(const QString& name, QWidget* parent)
    : QWidget(parent), band_(new QLabel(this)), view_(new QTreeWidget(this)) {
    setObjectName(name);
    view_->setRootIsDecorated(false);
    view_->setColumnCount(0);
    band_->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band_);
    layout->addWidget(view_, 1);
}

void TreeList::setBandCaption(const QString& caption) {
    band_->setText(caption);
    band_->setVisible(!caption.isEmpty());
}

QString TreeList::bandCaption() const {
    return band_->text();
}

int TreeList::addColumn(const QString& name, const QString& caption, bool visible) {
    const int index = static_cast<int>(columns_.size());
    columns_.append(name);
    view_->setColumnCount(index + 1);
    view_->headerItem()->setText(index, caption);
    view_->setColumnHidden(index, !visible);
    return index;
}

int TreeList::addImageColumn(const QString& name, QList<QIcon> images,
                             std::function<int(int row)> imageIndex) {
    imageColumn_ = addColumn(name, QString());
    images_ = std::move(images);
    imageIndex_ = std::move(imageIndex);
    view_->header()->setSectionResizeMode(imageColumn_, QHeaderView::ResizeToContents);
    return imageColumn_;
}

int TreeList::column(const QString& name) const {
    const auto index = columns_.indexOf(name);
    // indexOf() gives -1 for an unknown name; the exception keeps that from reaching the view as a
    // column index. A name added twice finds its first column.
    if (index < 0)
        throw std::invalid_argument("No column " + name.toStdString());
    return static_cast<int>(index);
}

int TreeList::rowCount() const {
    return view_->topLevelItemCount();
}

int TreeList::appendRow() {
    return insertRow(rowCount());
}

int TreeList::insertRow(int at) {
    view_->insertTopLevelItem(at, new QTreeWidgetItem);
    // The handler is asked here while all cells of the new row are still empty, and again after
    // each setCell(), so it has to cope with rows that are only partly filled.
    updateImage(at);
    return at;
}

void TreeList::removeRow(int row) {
    // takeTopLevelItem() hands the item over to the caller, so it is deleted here. For a row
    // outside the list it returns null, and the delete does nothing.
    delete view_->takeTopLevelItem(row);
}

void TreeList::clear() {
    view_->clear();
}

QString TreeList::cell(int row, const QString& name) const {
    return view_->topLevelItem(row)->text(column(name));
}

void TreeList::setCell(int row, const QString& name, const QString& value) {
    view_->topLevelItem(row)->setText(column(name), value);
    updateImage(row);
}

void TreeList::updateImage(int row) {
    if (imageColumn_ < 0)
        return;
    const int index = imageIndex_(row);
    // An index outside the images sets an empty icon, which removes an earlier one: with 3 images,
    // both -1 and 3 clear the cell.
    view_->topLevelItem(row)->setIcon(
        imageColumn_, index >= 0 && index < images_.size() ? images_.at(index) : QIcon());
}

} // namespace kelmo
