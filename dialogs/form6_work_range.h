#pragma once
// The Work Range window: the work days and hours.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm6 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm6(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
