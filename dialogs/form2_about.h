#pragma once
// The About window: the program's name and version.
#include "main_window_context.h"
#include "widgets/dialog_form.h"

namespace kelmo {

class TForm2 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm2(MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext& context_;
};

} // namespace kelmo
