#pragma once
// The Labels window: the event labels in a grid, written to the label file
// ".\labels.ini" by Save, and imported from and exported to "*.lf" files.
// Save and Export rebuild the program's label list at once.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelmo {

class TForm5 : public DialogForm {
    Q_OBJECT
public:
    static constexpr int kTextColumn = 0;  // tvColumnText
    static constexpr int kColorColumn = 1; // tvColumnColor

    explicit TForm5(const MainWindowContext& context, QWidget* parent = nullptr);

    // The eleven default labels, in their order.
    static std::vector<LabelRow> defaultLabels();

    QTableWidget* Grid1;
    QLabel* footer;
    QPushButton* btnSave2;
    QPushButton* BtnCancel1;
    QPushButton* BtnImport;
    QPushButton* BtnExport;
    QPushButton* DefaultButton;

    std::vector<LabelRow> rows() const;
    void setRows(const std::vector<LabelRow>& rows);
    // The row's colour drop-down, opened as a click on the cell opens it.
    QComboBox* colorBox(int row);
    // A row appended by the navigator's Insert.
    void insertRow();

    void btnSave2Click();
    void BtnImportClick();
    void BtnExportClick();
    void DefaultButtonClick();
    void Grid1Exit();
    void tvResources2DataControllerAfterPost(int row);
    void tvResources2Editing();

protected:
    void FormCreate() override;

private:
    void setRow(int row, const LabelRow& label);
    void updateFooter();
    // The rows written to the file; false (with the user told) when a row or
    // the file refused.
    bool writeRows(const QString& file);

    MainWindowContext context_;
    // Rows set by the window itself post nothing.
    bool filling_ = false;
};

} // namespace kelmo
