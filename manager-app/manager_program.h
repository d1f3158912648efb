#pragma once
// What sets KelmoManager apart where it shares the program entry: its names,
// its files and its main window.
#include "program_settings.h"

namespace kelmo {

ProgramSettings kelmoManagerSettings();

} // namespace kelmo
