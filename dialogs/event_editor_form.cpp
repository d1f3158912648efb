#include "dialogs/event_editor_form.h"

namespace kelmo {

TMySchedulerEventEditorForm::TMySchedulerEventEditorForm(const MainWindowContext& context,
                                                         QWidget* parent)
    : TSchedulerEventEditorForm(parent), context_(context) {
    setObjectName("MySchedulerEventEditorForm");
}

} // namespace kelmo
