/*
 * Builds a fixed series of dialogs and hands them over in creation order. The program entry
 * empties the vector from the back, so the order of the calls here also decides the order of
 * destruction.
 */
#include "shared-app/secondary_windows.h"

#include "dialogs/email_reminder_form.h"
#include "dialogs/event_editor_form.h"
#include "dialogs/form10_backup.h"
#include "dialogs/form11_restore.h"
#include "dialogs/form2_about.h"
#include "dialogs/form3_reminder_sound.h"
#include "dialogs/form4_my_resource.h"
#include "dialogs/form5_labels.h"
#include "dialogs/form6_work_range.h"
#include "dialogs/form9_deleting_old_events.h"
#include "dialogs/network_setup.h"

namespace kelmo {
namespace {

template <typename Window>
void create(std::vector<std::unique_ptr<DialogForm>>& windows, const MainWindowContext& context) {
    // The vector owns the window before its handler runs, so an exception from created() still
    // frees this window and the earlier ones. The handler finishes before the next window is
    // constructed.
    windows.push_back(std::make_unique<Window>(context));
    windows.back()->created();
}

} // namespace

std::vector<std::unique_ptr<DialogForm>> createSecondaryWindows(const MainWindowContext& context) {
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
