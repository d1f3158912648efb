#pragma once
// The My Resource window: the program's name on the network. It checks the
// new name and stores it in [MyName] is of the settings file; the "Rename..."
// command fills the field before and applies the stored name afterwards. The
// checks that differ between the programs come from the context: the user
// program refuses while the manager corrects the calendar or is offline, and
// each program knows the other resources' names.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

class QLineEdit;
class QPushButton;

namespace kelmo {

class TForm4 : public DialogForm {
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 25;

    explicit TForm4(const MainWindowContext& context, QWidget* parent = nullptr);

    QLineEdit* TextEdit1;
    QPushButton* btnSave2;
    QPushButton* BtnCancel1;
    QPushButton* Button1; // "Computer name"

    void TextEdit1Editing();
    void Button1Click();
    void btnSave2Click();

private:
    // The refusal of the server state, or an empty text.
    QString serverStateRefusal() const;

    MainWindowContext context_;
};

} // namespace kelmo
