#include "shared-app/program_entry.h"

#include "platform/app/application.h"
#include "platform/app/end_session.h"
#include "platform/app/instance_mutex.h"
#include "platform/reminders/clock_change_watcher.h"
#include "platform/reminders/reminder_form.h"
#include "platform/text/code_page.h"
#include "shared-app/secondary_windows.h"
#include "shared-app/shell/main_window_shell.h"

namespace kelmo {
namespace {

// KELMO_CODEPAGE chooses another Windows code page for the 8-bit text.
void configureCodePage() {
    const QString name = qEnvironmentVariable("KELMO_CODEPAGE");
    if (!name.isEmpty())
        CodePage::setCurrent(name);
}

} // namespace

int WinMain(int argc, char** argv, const ProgramSettings& settings,
            const MainWindowFactory& createMainWindow) {
    Application application(argc, argv);
    EndSessionWatcher endSession;

    // Held until the process ends.
    const std::unique_ptr<InstanceMutex> mutex = CreateInstanceMutex("KelmoSchedulerLAN");
    if (!mutex) {
        Application::showFinalMessage("The KelmoScheduler LAN is already loaded!");
        return 1;
    }

    try {
        configureCodePage();
        Application::setTitle(settings.title);
        // Every reminders engine of the program shows the reminder window,
        // and all of them rebuild their lists when the clock is set.
        InstallReminderWindow();
        const ClockChangeWatcher clockWatcher;
        std::unique_ptr<MainWindowShell> form = createMainWindow(settings);
        QObject::connect(&endSession, &EndSessionWatcher::endSession, form.get(),
                         &MainWindowShell::WMQueryEndSession);
        QObject::connect(form.get(), &RibbonForm::closed, &application, &QCoreApplication::quit);
        form->loaded();
        std::vector<std::unique_ptr<DialogForm>> windows = createSecondaryWindows(form->windowContext());
        if (Application::showMainForm())
            form->show();
        Application::exec();
        // The application's windows go in the reverse order of their creation.
        while (!windows.empty())
            windows.pop_back();
        form.reset();
        return 0;
    } catch (...) {
        Application::showException(std::current_exception());
        return 2;
    }
}

} // namespace kelmo
