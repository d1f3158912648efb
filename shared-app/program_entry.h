#pragma once
#include "shared-app/program_settings.h"

#include <functional>
#include <memory>

namespace kelmo {

class MainWindowShell;

// Makes a program's main window, once the application and its one instance
// stand.
using MainWindowFactory =
    std::function<std::unique_ptr<MainWindowShell>(const ProgramSettings& settings)>;

// Runs a program of the system: one per computer (else "The KelmoScheduler
// LAN is already loaded!" and exit code 1), its main window and the hidden
// secondary windows, then the message loop. Returns the exit code: 0 after
// the main window closed, 2 when an error escaped start-up or the loop. The
// end of the session ends the process with 0 from inside the loop.
int WinMain(int argc, char** argv, const ProgramSettings& settings,
            const MainWindowFactory& createMainWindow);

} // namespace kelmo
