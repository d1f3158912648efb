#pragma once
// The event editor of both programs, with the e-mail reminder panel.
#include "main_window_context.h"
#include "widgets/dialog_form.h"

namespace kelmo {

class TMySchedulerEventEditorForm : public DialogForm {
    Q_OBJECT
public:
    explicit TMySchedulerEventEditorForm(MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext& context_;
};

} // namespace kelmo
