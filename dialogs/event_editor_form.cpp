#include "event_editor_form.h"

namespace kelmo {

TMySchedulerEventEditorForm::TMySchedulerEventEditorForm(MainWindowContext& context,
                                                         QWidget* parent)
    : DialogForm("MySchedulerEventEditorForm", "Event", parent), context_(context) {
}

} // namespace kelmo
