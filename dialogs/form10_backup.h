#pragma once
// The Backup window: the automatic backup's settings, written to [Backup] of
// the program's settings file by "Save", and a backup at once with
// "Backup now!". The command that opens it presets the controls and applies
// what "Save" wrote after it closed.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kelmo {

class FrameAnimator;

class TForm10 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm10(const MainWindowContext& context, QWidget* parent = nullptr);

    QLabel* TextLabel1;
    QLabel* TextLabel4;
    FrameAnimator* GIFAnimator1; // animates while the automatic backup is on
    QCheckBox* CheckBox1;        // "Run AutoBackup every:"
    QSpinBox* SpinEdit1;         // minutes, 10 to 60 in steps of 10, spin buttons only
    QLabel* TextLabel3;
    QLabel* TextLabel8;
    QSpinBox* SpinEdit2; // days, 1 to 90
    QLabel* TextLabel2;
    QLabel* TextLabel5;
    QLineEdit* ButtonEdit1; // the backup file's full path
    QLabel* TextLabel9;
    QLineEdit* ShellComboBox1; // the backup folder, picked with the button beside it
    QToolButton* ChooseFolder; // "..."
    QPushButton* Button1;      // "Backup now!"
    QLabel* TextLabel6;        // the result of "Backup now!": the time of the file written
    QLabel* TextLabel7;        // "The backup copy was created successfully."
    QPushButton* btnSave2;     // "Save"
    QPushButton* BtnCancel1;   // "Cancel"

    // Shows the folder and today's backup file in it.
    void showFolder(const QString& folder);

    void CheckBox1PropertiesChange();
    // The folder chooser of the button beside ShellComboBox1.
    void ChooseFolderClick();
    void ShellComboBox1PropertiesChange(const QString& folder);
    void btnSave2Click();
    void Button1Click();

protected:
    // The picture turns only while the window is shown: the program keeps a
    // hidden instance from its start.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();

    MainWindowContext context_;
};

} // namespace kelmo
