#pragma once
// The Restore window: chooses the backup to restore the calendar from. The
// command that opens it sets the backup folder and, when it closes with OK,
// restores from the chosen file itself.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelmo {

class FrameAnimator;

class TForm11 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm11(const MainWindowContext& context, QWidget* parent = nullptr);

    QLabel* TextLabel1;
    QLabel* TextLabel4;
    FrameAnimator* GIFAnimator1;
    QLabel* TextLabel8;
    QLineEdit* ButtonEdit1; // "Restore from file:", empty at first
    QToolButton* ButtonEdit1Ellipsis;
    QLabel* TextLabel9;
    QLineEdit* ButtonEdit2;          // "Current AutoBackup folder:", set by the command
    QString RestoreDialogInitialDir; // where the file request starts
    QPushButton* btnSave2;           // "Restore"
    QPushButton* BtnCancel1;         // "Cancel"

    // The file request; a cancelled one keeps the field's text. The name
    // typed need not exist: the command tells.
    void ButtonEdit1PropertiesButtonClick();

protected:
    // The picture turns only while the window is shown: the program keeps a
    // hidden instance from its start.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MainWindowContext context_;
};

} // namespace kelmo
