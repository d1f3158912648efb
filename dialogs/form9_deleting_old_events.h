#pragma once
// The Deleting Old Events window: removes single events that ended before a date.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm9 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm9(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
