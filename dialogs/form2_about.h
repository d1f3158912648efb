#pragma once
// The About window: the program's name and version.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm2 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm2(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
