#pragma once
// The settings of a report link in a small dialog: the page setup (paper,
// margins, header and footer) and, for the report's design, also its title
// and the hours it prints. Lengths are shown in inches.
#include "platform/printing/report_settings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QTimeEdit;

namespace kelmo {

class ReportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Scope { PageSetup, Design };

    ReportSettingsDialog(const QString& caption, Scope scope, const ReportSettings& settings,
                         QWidget* parent = nullptr);

    // The settings as the dialog holds them now.
    ReportSettings settings() const;

    // Refuses margins that leave no room on the chosen paper.
    void accept() override;

private:
    QDoubleSpinBox* addLength(const char* name, int thousandths);

    ReportSettings settings_;
    QLineEdit* title_ = nullptr;
    QComboBox* paper_;
    QDoubleSpinBox* marginLeft_;
    QDoubleSpinBox* marginTop_;
    QDoubleSpinBox* marginRight_;
    QDoubleSpinBox* marginBottom_;
    QDoubleSpinBox* header_;
    QDoubleSpinBox* footer_;
    QTimeEdit* rangeStart_ = nullptr;
    QTimeEdit* rangeFinish_ = nullptr;
};

} // namespace kelmo
