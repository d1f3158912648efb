#pragma once
// The Labels window: the event labels and the label files.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm5 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm5(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
