// KelmoUser: the scheduler of a workstation.
#include "shared-app/program_entry.h"
#include "user-app/main_window.h"
#include "user-app/user_program.h"

int main(int argc, char** argv) {
    // WinMain gets a factory instead of a finished window, so the window is built only when
    // WinMain calls it with settings.
    return kelmo::WinMain(argc, argv, kelmo::kelmoUserSettings(),
                          [](const kelmo::ProgramSettings& settings) {
                              return std::make_unique<kelmo::TForm1>(settings);
                          });
}
