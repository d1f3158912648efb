#include "shared-app/commands/main_window_commands.h"

#include "calendar-store/core/storage.h"
#include "dialogs/form5_labels.h"
#include "dialogs/form6_work_range.h"
#include "dialogs/form9_deleting_old_events.h"
#include "dialogs/network_setup.h"
#include "platform/app/ask_service.h"
#include "shared-app/calendar/resource_rename.h"
#include "shared-app/commands/commands_host.h"
#include "shared-app/commands/my_resource_window.h"
#include "shared-app/presence/presence.h"

namespace kelmo {
namespace {

// A window is made for its command, its creation handler run, shown modally
// and freed; its result is not consulted.
template <typename Window> void showWindow(Window& window) {
    window.created();
    ask().runModal(window);
}

} // namespace

// Whatever happens to the clearing, the calendar counts as changed and the
// upload of what is left follows when online.
void MainWindowCommands::allEvents() {
    MainWindowContext context = host_.windowContext();
    TSchedulerStorage& calendar = context.calendars.ownCalendar();
    if (calendar.GetEventCount() > 0) {
        const AskButton answer =
            ask().message({"KelmoScheduler - My Resource",
                           "Do you want to delete all events?",
                           AskIcon::Question,
                           {AskButton::Yes, AskButton::No, AskButton::Cancel}});
        if (answer != AskButton::Yes)
            return;
        context.calendars.refreshOwnCalendar();
        try {
            calendar.Clear();
        } catch (...) {
            host_.setModified(true);
            host_.stopUpload();
            host_.startUpload(false);
            throw;
        }
        host_.setModified(true);
        host_.stopUpload();
    }
    host_.startUpload(false);
}

// The own resource is the one named MyName. A Cancel applies the unchanged
// name, which announces it again and saves an open calendar file.
void MainWindowCommands::rename() {
    MainWindowContext context = host_.windowContext();
    const std::string oldName = host_.networkName();
    showMyResourceWindow(context, context.program.mainWindow());
    if (!host_.settingsFileExists())
        return;
    host_.readNetworkName();
    const std::string newName = host_.networkName();
    renameResource(context.calendars.ownCalendar(), oldName, newName,
                   EventsWithoutResource::JoinNewName);
    context.calendars.refreshOwnCalendar();
    host_.stopUpload();
    host_.presence().renamed(oldName, newName, false);
    host_.startUpload(true);
    host_.showDocumentAndSave(newName);
}

void MainWindowCommands::labels() {
    MainWindowContext context = host_.windowContext();
    TForm5 window(context, context.program.mainWindow());
    showWindow(window);
}

void MainWindowCommands::workRange() {
    MainWindowContext context = host_.windowContext();
    {
        TForm6 window(context, context.program.mainWindow());
        showWindow(window);
    }
    host_.applyWorkRange();
}

// The window's deletions end as an edit of the personal calendar ends: a
// group calendar received meanwhile is loaded, then the result goes up.
void MainWindowCommands::eventsOlderThan() {
    MainWindowContext context = host_.windowContext();
    host_.beginPersonalEdit();
    try {
        TForm9 window(context, context.program.mainWindow());
        showWindow(window);
    } catch (...) {
        host_.endPersonalEdit();
        throw;
    }
    host_.endPersonalEdit();
}

// Unsaved changes are settled first: the program ends only after the
// question, and a Cancel there keeps the adapter the program runs on.
void MainWindowCommands::networkInterfaces(const QString& reloadMessage) {
    MainWindowContext context = host_.windowContext();
    const QString before = context.program.adapterNumber();
    {
        TNetworkSetup window(context, context.program.mainWindow());
        showWindow(window);
    }
    if (context.program.adapterNumber() == before)
        return;
    if (!host_.settleUnsavedChanges()) {
        context.program.setAdapterNumber(before);
        return;
    }
    host_.leaveAndClose(reloadMessage);
}

} // namespace kelmo
