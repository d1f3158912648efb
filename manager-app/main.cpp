// KelmoManager: keeps and serves the group calendar.
#include "manager-app/manager_program.h"
#include "user-app/program_entry.h"

int main(int argc, char** argv) {
    return kelmo::WinMain(argc, argv, kelmo::kelmoManagerSettings());
}
