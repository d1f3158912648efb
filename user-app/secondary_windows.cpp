/*
 * Builds the program's dialogs in one pass: each is constructed with the same MainWindowContext,
 * stored as a DialogForm and told created(). The finished list, in the order of the calls, goes to
 * the caller, which owns the forms from then on.
 */
#include "secondary_windows.h"

#include "email_reminder_form.h"
#include "event_editor_form.h"
#include "form10_backup.h"
#include "form11_restore.h"
#include "form2_about.h"
#include "form3_reminder_sound.h"
#include "form4_my_resource.h"
#include "form5_labels.h"
#include "form6_work_range.h"
#include "form9_deleting_old_events.h"
#include "network_setup.h"

namespace kelmo {
namespace {

template <typename Window>
void create(std::vector<std::unique_ptr<DialogForm>>& windows, MainWindowContext& context) {
    windows.push_back(std::make_unique<Window>(context));
    // By now the window is fully constructed and owned by the list, so an exception from here
    // still frees it.
    windows.back()->created();
}

} // namespace

std::vector<std::unique_ptr<DialogForm>> createSecondaryWindows(MainWindowContext& context) {
    std::vector<std::unique_ptr<DialogForm>> windows;
    create<TForm2>(windows, context);
    create<TForm3>(windows, context);
    create<TForm4>(windows, context);
    create<TForm5>(windows, context);
    create<TForm6>(windows, context);
    create<TMySchedulerEventEditorForm>(windows, context);
    create<TEReminderForm>(windows, context);
    create<TForm9>(windows, context);
    create<TForm10>(windows, context);
    create<TForm11>(windows, context);
    create<TNetworkSetup>(windows, context);
    return windows;
}

} // namespace kelmo
