#pragma once
// The event editor of both programs, with the e-mail reminder panel. The main
// window registers it as the editor every scheduler control opens.
#include "dialogs/main_window_context.h"
#include "platform/scheduler/editors/event_editor_form.h"

namespace kelmo {

class TMySchedulerEventEditorForm : public TSchedulerEventEditorForm {
    Q_OBJECT
public:
    explicit TMySchedulerEventEditorForm(const MainWindowContext& context, QWidget* parent = nullptr);

private:
    MainWindowContext context_;
};

} // namespace kelmo
