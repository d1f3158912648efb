#pragma once
// The About window: the program's name and version.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace kelmo {

class TForm2 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm2(const MainWindowContext& context, QWidget* parent = nullptr);

    // "KelmoScheduler LAN (KelmoUser)  Version 6.3".
    static QString titleLine(const QString& applicationTitle);

    QGroupBox* GroupBox1;
    QLabel* Image1;
    QLabel* Label1;
    QPushButton* btnOk;

private:
    MainWindowContext context_;
};

} // namespace kelmo
