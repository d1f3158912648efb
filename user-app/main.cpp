// KelmoUser: the scheduler of a workstation.
#include "user-app/program_entry.h"

int main(int argc, char** argv) {
    return kelmo::WinMain(argc, argv, kelmo::kelmoUserSettings());
}
