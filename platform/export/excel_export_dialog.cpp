/*
 * Builds the option window from a given layout and reads the choices back into a new one. Both
 * directions walk exportFieldNames(), and a field's check box sits in fields_ at its enum value.
 * The chosen fields therefore come out in the table's order, whatever order they were given or
 * ticked in. Each toggle of a box runs updateOk, which decides whether OK is enabled.
 */
#include "platform/export/excel_export_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kelmo {
namespace {
constexpr int kFieldRows = 6;
}

ExcelExportDialog::ExcelExportDialog(const ExportLayout& layout, QWidget* parent)
    : QDialog(parent), header_(layout.header), blocks_(new QRadioButton("One block per event")),
      table_(new QRadioButton("One table row per event")),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
    setWindowTitle("Export To Excel");
    auto* layoutBox = new QGroupBox("Layout");
    auto* layoutChoices = new QVBoxLayout(layoutBox);
    layoutChoices->addWidget(blocks_);
    layoutChoices->addWidget(table_);
    setAsTable(layout.asTable);

    auto* fieldsBox = new QGroupBox("Fields");
    auto* fieldChoices = new QGridLayout(fieldsBox);
    for (const ExportFieldName& name : exportFieldNames()) {
        const int index = static_cast<int>(name.field);
        // A reference to the slot, so that the assignment below fills fields_ itself.
        QCheckBox*& box = fields_[index];
        box = new QCheckBox(QString::fromLatin1(name.caption));
        box->setObjectName(QString::fromLatin1(name.element));
        box->setChecked(std::find(layout.fields.begin(), layout.fields.end(), name.field) !=
                        layout.fields.end());
        // Connected after setChecked, because updateOk reads every box and the later slots are
        // still null at this point.
        connect(box, &QCheckBox::toggled, this, &ExcelExportDialog::updateOk);
        // Boxes run down a column and then start the next: index 7 goes to row 1, column 1.
        fieldChoices->addWidget(box, index % kFieldRows, index / kFieldRows);
    }

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(layoutBox);
    column->addWidget(fieldsBox);
    column->addWidget(buttons_);
    // The initial states were set before the boxes were connected, so OK is brought in line once
    // here; a layout without fields opens with OK disabled.
    updateOk();
}

ExportLayout ExcelExportDialog::layout() const {
    ExportLayout chosen;
    chosen.asTable = table_->isChecked();
    chosen.header = header_;
    // A new ExportLayout starts with all fields, so the list is emptied before the checked ones
    // are added.
    chosen.fields.clear();
    for (const ExportFieldName& name : exportFieldNames()) {
        if (fields_[static_cast<int>(name.field)]->isChecked())
            chosen.fields.push_back(name.field);
    }
    return chosen;
}

// Radio buttons with the same parent exclude each other, so checking one unchecks the other.
void ExcelExportDialog::setAsTable(bool asTable) {
    (asTable ? table_ : blocks_)->setChecked(true);
}

// A changed state emits toggled, so OK follows this call as it follows a click.
void ExcelExportDialog::setFieldChosen(ExportField field, bool chosen) {
    fields_[static_cast<int>(field)]->setChecked(chosen);
}

void ExcelExportDialog::updateOk() {
    const bool any = std::any_of(fields_.begin(), fields_.end(),
                                 [](QCheckBox* box) { return box->isChecked(); });
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(any);
}

} // namespace kelmo
