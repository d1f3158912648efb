/*
 * Lets the user reorder and tick a snapshot of the store's resources, and writes to the store only
 * when the result is applied. The constructor fills the list and, in step with it, a vector of
 * identifiers; each move changes both, so row r of the list and entry r of the vector name the
 * same resource. Applying walks the rows from the top, finds each resource again by its identifier
 * and places it.
 */
#include "platform/scheduler/editors/resources_layout_editor.h"

#include "calendar-store/core/storage.h"
#include "calendar-store/resources/resources.h"
#include "platform/app/ask_service.h"
#include "platform/text/code_page.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace kelmo {
namespace {

// The resource of the store with the identifier, or none.
int IndexOfResource(const TSchedulerStorageResourceItems& items, const Variant& id) {
    for (int index = 0; index < items.Count(); ++index) {
        if (VarEquals(items.GetItem(index)->ResourceID(), id))
            return index;
    }
    // Callers test for -1, which here means that the resource has left the store since the list
    // was filled.
    return -1;
}

} // namespace

ResourcesLayoutEditor::ResourcesLayoutEditor(TCustomSchedulerStorage& storage, QWidget* parent)
    : DialogForm(QStringLiteral("ResourcesLayoutEditor"), QStringLiteral("Resources Layout"),
                 parent),
      storage_(storage) {
    auto* layout = new QGridLayout(this);
    lbResources_ = new QListWidget(this);
    lbResources_->setObjectName(QStringLiteral("lbResources"));
    const TSchedulerStorageResourceItems& items = storage.Resources().Items();
    for (int index = 0; index < items.Count(); ++index) {
        const TSchedulerStorageResourceItem* item = items.GetItem(index);
        auto* row = new QListWidgetItem(toQString(storage.Resources().GetResourceName(item)));
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(item->Visible() ? Qt::Checked : Qt::Unchecked);
        lbResources_->addItem(row);
        // Pushed once per row added, also for hidden resources, so that row numbers can index the
        // vector.
        ids_.push_back(item->ResourceID());
    }
    layout->addWidget(lbResources_, 0, 0, 4, 1);

    btnUp_ = namedButton(QStringLiteral("Move &Up"), "btnUp");
    btnDown_ = namedButton(QStringLiteral("Move &Down"), "btnDown");
    connect(btnUp_, &QPushButton::clicked, this, [this] { moveChosen(-1); });
    connect(btnDown_, &QPushButton::clicked, this, [this] { moveChosen(1); });
    layout->addWidget(btnUp_, 0, 1);
    layout->addWidget(btnDown_, 1, 1);
    layout->setRowStretch(2, 1);

    QPushButton* ok = namedButton(QStringLiteral("OK"), "btnOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton());
    layout->addLayout(buttons, 4, 0, 1, 2);

    connect(lbResources_, &QListWidget::currentRowChanged, this,
            &ResourcesLayoutEditor::updateButtons);
    if (!ids_.empty())
        lbResources_->setCurrentRow(0);
    // With no resources no row becomes current and no signal comes, so this call is what disables
    // both buttons.
    updateButtons();
    resize(320, 280);
}

void ResourcesLayoutEditor::moveChosen(int step) {
    const int from = lbResources_->currentRow();
    const int to = from + step;
    // Covers an empty choice (row -1) as well as the first row moved up and the last moved down.
    if (from < 0 || to < 0 || to >= lbResources_->count())
        return;
    // takeItem hands over the row without deleting it, and insertItem gives it back to the list
    // with its text and tick intact.
    QListWidgetItem* row = lbResources_->takeItem(from);
    lbResources_->insertItem(to, row);
    std::swap(ids_[from], ids_[to]);
    // Taking the row out moved the current row elsewhere; choosing it again lets repeated clicks
    // carry the same resource on, and refreshes the buttons.
    lbResources_->setCurrentRow(to);
}

void ResourcesLayoutEditor::updateButtons() {
    const int row = lbResources_->currentRow();
    btnUp_->setEnabled(row > 0);
    btnDown_->setEnabled(row >= 0 && row + 1 < lbResources_->count());
}

void ResourcesLayoutEditor::apply() {
    TSchedulerStorageResourceItems& items = storage_.Resources().Items();
    items.BeginUpdate();
    // The place advances only for resources found. If the list holds A, X, B and X is gone, A goes
    // to 0 and B to 1, with no gap; resources not listed are pushed behind them.
    int place = 0;
    for (std::size_t row = 0; row < ids_.size(); ++row) {
        const int index = IndexOfResource(items, ids_[row]);
        if (index < 0)
            continue;
        items.Move(index, place);
        const bool shown = lbResources_->item(static_cast<int>(row))->checkState() == Qt::Checked;
        // After the move the resource sits at place, no longer at index, so it is fetched from
        // there.
        TSchedulerStorageResourceItem* item = items.GetItem(place++);
        if (item->Visible() != shown)
            item->SetVisible(shown);
    }
    items.EndUpdate();
}

bool ShowResourcesLayoutEditor(TCustomSchedulerStorage& storage, QWidget* parent) {
    ResourcesLayoutEditor editor(storage, parent);
    // Moves and ticks live in the window alone until here, so a cancelled editor leaves the store
    // as it was.
    if (ask().runModal(editor) != QDialog::Accepted)
        return false;
    editor.apply();
    return true;
}

} // namespace kelmo
