#include "manager-app/resources/resources_table.h"

#include "platform/text/code_page.h"
#include "user-app/calendar/resource_names.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelmo {
namespace {

// A fixed drop-down list whose choice is committed as soon as it is picked,
// so the row is posted at once.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(QStringList items, QObject* parent)
        : QStyledItemDelegate(parent), items_(std::move(items)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems(items_);
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<ChoiceDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(box->findText(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList items_;
};

} // namespace

ResourcesTable::ResourcesTable(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("Grid1");
    grid_->setHorizontalHeaderLabels({"Resources", "Rights", "Show"});
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setItemDelegateForColumn(kRightsColumn, new ChoiceDelegate({"Read", "Write"}, grid_));
    grid_->setItemDelegateForColumn(kShowColumn, new ChoiceDelegate({"Yes", "No"}, grid_));
    layout->addWidget(grid_, 1);
    footer_ = new QLabel(this);
    layout->addWidget(footer_);
    updateFooter();

    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!writing_ && item->column() != kNameColumn)
            emit posted(item->row());
    });
}

int ResourcesTable::rowCount() const {
    return grid_->rowCount();
}

std::string ResourcesTable::value(int row, int column) const {
    const QTableWidgetItem* item = grid_->item(row, column);
    return item ? toCodePage(item->text()) : std::string();
}

ResourceRow ResourcesTable::row(int index) const {
    return {value(index, kNameColumn), value(index, kRightsColumn), value(index, kShowColumn)};
}

std::vector<ResourceRow> ResourcesTable::rows() const {
    std::vector<ResourceRow> all;
    for (int index = 0; index < rowCount(); ++index)
        all.push_back(row(index));
    return all;
}

int ResourcesTable::appendRow(const ResourceRow& row) {
    const int index = grid_->rowCount();
    writing_ = true;
    grid_->insertRow(index);
    writing_ = false;
    setValue(index, kNameColumn, row.name);
    setValue(index, kRightsColumn, row.rights);
    setValue(index, kShowColumn, row.show);
    updateFooter();
    return index;
}

void ResourcesTable::setValue(int row, int column, const std::string& value) {
    writing_ = true;
    auto* item = new QTableWidgetItem(toQString(value));
    if (column == kNameColumn)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    grid_->setItem(row, column, item);
    writing_ = false;
}

void ResourcesTable::clear() {
    writing_ = true;
    grid_->setRowCount(0);
    writing_ = false;
    updateFooter();
}

int ResourcesTable::findName(std::string_view name, bool ignoreCase) const {
    for (int index = 0; index < rowCount(); ++index) {
        const QTableWidgetItem* item = grid_->item(index, kNameColumn);
        if (!item)
            continue;
        const std::string text = toCodePage(item->text());
        if (ignoreCase ? sameResourceName(text, name) : text == name)
            return index;
    }
    return -1;
}

bool ResourcesTable::nameHeldBesides(std::string_view name, int row) const {
    for (int index = 0; index < rowCount(); ++index) {
        if (index != row && sameResourceName(value(index, kNameColumn), name))
            return true;
    }
    return false;
}

void ResourcesTable::updateFooter() {
    footer_->setText(QString::number(rowCount()));
}

} // namespace kelmo
