#pragma once
// What sets KelmoUser apart where it shares the program entry: its names and
// its files.
#include "shared-app/program_settings.h"

namespace kelmo {

ProgramSettings kelmoUserSettings();

} // namespace kelmo
