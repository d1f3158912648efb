#pragma once
// The options the Excel export offers before it writes: the layout (one block
// per event or one table row per event) and the fields to write. OK needs at
// least one field.
#include "platform/export/export_fields.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QDialogButtonBox;
class QRadioButton;

namespace kelmo {

class ExcelExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExcelExportDialog(const ExportLayout& layout, QWidget* parent = nullptr);

    // The layout as chosen; the header stays the one given.
    ExportLayout layout() const;
    void setAsTable(bool asTable);
    void setFieldChosen(ExportField field, bool chosen);

private:
    void updateOk();

    QString header_;
    QRadioButton* blocks_;
    QRadioButton* table_;
    std::array<QCheckBox*, kExportFieldCount> fields_{};
    QDialogButtonBox* buttons_;
};

} // namespace kelmo
