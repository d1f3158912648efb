/*
 * Shows the rights model in a grid and carries the user's choices back into it. Changes flow from
 * the model's signals into showRow and showValue; a pick in a drop-down flows the other way,
 * through the delegate into the grid item, from itemChanged into the model, and then out as
 * posted(). Both directions meet in itemChanged, so writing_ is raised around the program's own
 * writes to keep them from being taken for the user's. Deleting also goes through the model, whose
 * signal then removes the grid row.
 */
#include "manager-app/resources/resources_table.h"

#include "platform/app/guarded_slot.h"
#include "platform/text/code_page.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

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
            // createEditor is const but the two signals are not, hence the cast. The commit comes
            // first, while the box still holds the choice; it leads to setModelData.
            auto* self = const_cast<ChoiceDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // findText gives -1 for a text outside the list, such as an empty cell, and the box then
        // opens with nothing chosen.
        box->setCurrentIndex(box->findText(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    QStringList items_;
};

// Whether the widget is the grid or lies inside it, its editors' drop-down
// windows included.
bool within(const QWidget* grid, const QWidget* widget) {
    // Climbs the parent chain, which also leads out of a popup window to the widget that owns it.
    // A null widget ends the loop at once and counts as outside.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == grid)
            return true;
    }
    return false;
}

} // namespace

ResourcesTable::ResourcesTable(RightsModel& model, const QString& name, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grid_ = new QTableWidget(0, RightsModel::kColumns, this);
    grid_->setObjectName("Grid1");
    grid_->setHorizontalHeaderLabels({"Resources", "Rights", "Show"});
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise set this column back to its
    // contents' width.
    grid_->horizontalHeader()->setSectionResizeMode(RightsModel::kNameColumn,
                                                    QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click is enough to open a drop-down; the name cells stay closed because showValue takes
    // their editable flag away.
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setItemDelegateForColumn(RightsModel::kRightsColumn,
                                    new ChoiceDelegate({"Read", "Write"}, grid_));
    grid_->setItemDelegateForColumn(RightsModel::kShowColumn,
                                    new ChoiceDelegate({"Yes", "No"}, grid_));
    layout->addWidget(grid_, 1);
    footer_ = new QLabel(this);
    footer_->setObjectName("footer");
    layout->addWidget(footer_);
    buildNavigator();
    layout->addWidget(navigator_);
    // Rows the model held before this view existed send no signal, so they are drawn here, ahead
    // of the connections.
    for (int row = 0; row < model_.rowCount(); ++row)
        showRow(row);
    updateFooter();

    connect(&model_, &RightsModel::rowAppended, this, &ResourcesTable::showRow);
    connect(&model_, &RightsModel::valueChanged, this, &ResourcesTable::showValue);
    connect(&model_, &RightsModel::rowRemoved, this, [this](int row) {
        writing_ = true;
        grid_->removeRow(row);
        writing_ = false;
        updateFooter();
    });
    connect(&model_, &RightsModel::cleared, this, [this] {
        writing_ = true;
        grid_->setRowCount(0);
        writing_ = false;
        updateFooter();
    });
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // setText in showValue raises itemChanged too; without this check a row written by the
        // program would be reported as the user's choice.
        if (writing_ || item->column() == RightsModel::kNameColumn)
            return;
        // The model answers with valueChanged, which runs showValue on this very item before
        // setValue returns. posted() comes last, so its listeners read the new value from the
        // model.
        model_.setValue(item->row(), item->column(), toCodePage(item->text()));
        emit posted(item->row());
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null now means that no widget of the program has the focus, as when the user switches
        // to another program; the row stays focused then.
        if (now && within(grid_, old) && !within(grid_, now))
            clearFocusedRow();
    });
}

// The buttons take no focus: the focused row stays where they act.
void ResourcesTable::buildNavigator() {
    navigator_ = new QWidget(this);
    navigator_->setObjectName("navigator");
    auto* buttons = new QHBoxLayout(navigator_);
    buttons->setContentsMargins(0, 2, 0, 2);
    buttons->setSpacing(1);
    auto add = [&](const char* name, const QString& text, const QString& hint, auto action) {
        auto* button = new QToolButton(navigator_);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, guardedSlot(action));
        buttons->addWidget(button);
    };
    add("navFirst", QStringLiteral("|\u25C0"), "First", [this] { focusRow(0); });
    // With no row focused this asks for row -2 and Next asks for row 0; focusRow turns both into
    // the first row.
    add("navPrior", QStringLiteral("\u25C0"), "Prior", [this] { focusRow(focusedRow() - 1); });
    add("navNext", QStringLiteral("\u25B6"), "Next", [this] { focusRow(focusedRow() + 1); });
    add("navNextPage", QStringLiteral("\u25B6\u25B6"), "Next Page", [this] {
        // A page is the number of default-height rows that fit the viewport: 250 pixels at 24 a
        // row move the focus by 10. The lower bounds avoid a division by zero and make the step at
        // least one row.
        const int rowHeight = std::max(1, grid_->verticalHeader()->defaultSectionSize());
        focusRow(focusedRow() + std::max(1, grid_->viewport()->height() / rowHeight));
    });
    add("navLast", QStringLiteral("\u25B6|"), "Last", [this] { focusRow(grid_->rowCount() - 1); });
    add("navDelete", QStringLiteral("\u2212"), "Delete", [this] { deleteFocusedRow(); });
    buttons->addStretch(1);
}

int ResourcesTable::focusedRow() const {
    return grid_->currentRow();
}

void ResourcesTable::focusRow(int row) {
    // An empty grid would give std::clamp an upper bound of -1 below its lower bound of 0, which
    // is undefined.
    if (grid_->rowCount() == 0)
        return;
    // With ten rows, Next on row 9 asks for row 10 and stays on row 9.
    grid_->setCurrentCell(std::clamp(row, 0, grid_->rowCount() - 1), RightsModel::kNameColumn);
}

// Moving the current index away commits an open editor.
void ResourcesTable::clearFocusedRow() {
    grid_->setCurrentIndex(QModelIndex());
}

void ResourcesTable::deleteFocusedRow() {
    const int row = focusedRow();
    if (row < 0)
        return;
    // Runs while the row is still in the model, so the step can read it by this index.
    if (beforeDelete_)
        beforeDelete_(row);
    // rowRemoved takes the row out of the grid during this call, so listeners of deleted() find
    // model and grid already in step.
    model_.removeRow(row);
    emit deleted();
}

void ResourcesTable::showRow(int row) {
    writing_ = true;
    grid_->insertRow(row);
    // Lowered before the loop because showValue raises and lowers the flag itself; it is a plain
    // bool, not a counter, and cannot span nested writes.
    writing_ = false;
    for (int column = 0; column < RightsModel::kColumns; ++column)
        showValue(row, column);
    updateFooter();
}

// A cell that has an item keeps it: a value written while the item reports
// its change (an after-post step) must not free it under the report.
void ResourcesTable::showValue(int row, int column) {
    const QString text = toQString(model_.value(row, column));
    writing_ = true;
    if (QTableWidgetItem* item = grid_->item(row, column)) {
        item->setText(text);
    } else {
        item = new QTableWidgetItem(text);
        // The new row has no items yet, so each cell gets one here, and a name cell loses its
        // editable flag before it joins the grid.
        if (column == RightsModel::kNameColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        grid_->setItem(row, column, item);
    }
    writing_ = false;
}

// The count stands under the table, so it says what it counts.
void ResourcesTable::updateFooter() {
    footer_->setText(QStringLiteral("Resources: %1").arg(grid_->rowCount()));
}

} // namespace kelmo
