#pragma once
// What sets KelmoManager apart where it shares the program entry: its names
// and its files.
#include "shared-app/program_settings.h"

namespace kelmo {

ProgramSettings kelmoManagerSettings();

} // namespace kelmo
