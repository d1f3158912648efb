#pragma once
// The Backup window: automatic backup settings and a backup at once.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

namespace kelmo {

class TForm10 : public DialogForm {
    Q_OBJECT
public:
    explicit TForm10(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
