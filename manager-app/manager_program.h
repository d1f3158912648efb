#pragma once
// What sets KelmoManager apart where it shares the program entry: its names,
// its files and its main window.
#include "user-app/program_settings.h"

namespace kelmo {

ProgramSettings kelmoManagerSettings();

} // namespace kelmo
