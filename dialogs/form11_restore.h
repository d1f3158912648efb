#pragma once
// The Restore window: chooses the backup to restore the calendar from.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm11 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm11(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
