#include "manager-app/commands/manager_commands.h"

#include "dialogs/form9_deleting_old_events.h"
#include "manager-app/manager_form.h"
#include "manager-app/resources/rights_model.h"
#include "platform/app/ask_service.h"
#include "shared-app/calendar/resource_rename.h"
#include "shared-app/commands/commands_host.h"
#include "shared-app/commands/my_resource_window.h"
#include "shared-app/presence/presence.h"

namespace kelmo {

// Whatever happens to the clearing, the calendar counts as changed and is
// published.
void ManagerCommands::allEvents() {
    if (form_.Storage.GetEventCount() == 0)
        return;
    const AskButton answer = ask().message({"KelmoScheduler",
                                            "Do you want to delete all events?",
                                            AskIcon::Question,
                                            {AskButton::Yes, AskButton::No, AskButton::Cancel}});
    if (answer != AskButton::Yes)
        return;
    host_.windowContext().calendars.refreshOwnCalendar();
    try {
        form_.Storage.Clear();
    } catch (...) {
        host_.setModified(true);
        form_.restartPublication();
        throw;
    }
    host_.setModified(true);
    form_.restartPublication();
}

// The own row is the one named MyName, wherever the file put it: taking row
// 0 would give another user's row, resource and events the manager's name.
void ManagerCommands::rename() {
    MainWindowContext context = host_.windowContext();
    const std::string oldName = host_.networkName();
    showMyResourceWindow(context, &form_);
    if (!host_.settingsFileExists())
        return;
    host_.readNetworkName();
    const std::string newName = host_.networkName();
    if (const int row = form_.rights().findName(oldName, false); row >= 0) {
        form_.rights().setValue(row, RightsModel::kNameColumn, newName);
        form_.rights().setValue(row, RightsModel::kRightsColumn, "Write");
    }
    renameResource(form_.Storage, oldName, newName, EventsWithoutResource::Keep);
    context.calendars.refreshOwnCalendar();
    const bool serving = form_.Serving();
    if (serving)
        host_.stopUpload();
    host_.presence().renamed(oldName, newName, true);
    if (serving)
        host_.startUpload(true);
    host_.showDocumentAndSave(newName);
}

// The edit lock holds the registration and the fetch of users' calendars
// back while the window is open; it ends as an edit ends: while serving, the
// result is published and the e-mail results parked meanwhile are applied.
void ManagerCommands::eventsOlderThan() {
    MainWindowContext context = host_.windowContext();
    host_.beginPersonalEdit();
    try {
        TForm9 window(context, &form_);
        window.created();
        ask().runModal(window);
    } catch (...) {
        host_.endPersonalEdit();
        throw;
    }
    host_.endPersonalEdit();
}

} // namespace kelmo
