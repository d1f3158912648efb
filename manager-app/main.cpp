// KelmoManager: keeps and serves the group calendar.
#include "manager-app/manager_form.h"
#include "manager-app/manager_program.h"
#include "shared-app/program_entry.h"

// Passes the command line and the manager's settings to the shared WinMain, with a factory that
// builds the ManagerForm from the settings it receives.
int main(int argc, char** argv) {
    return kelmo::WinMain(argc, argv, kelmo::kelmoManagerSettings(),
                          [](const kelmo::ProgramSettings& settings) {
                              return std::make_unique<kelmo::ManagerForm>(settings);
                          });
}
