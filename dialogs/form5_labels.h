#pragma once
// The Labels window: the event labels and the label files.
#include "main_window_context.h"
#include "widgets/dialog_form.h"

namespace kelmo {

class TForm5 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm5(MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext& context_;
};

} // namespace kelmo
