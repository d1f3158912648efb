#pragma once
// The My Resource window as both programs' "Rename..." shows it: the name
// field filled with [MyName] is of the settings file, or the computer's host
// name when that is empty or missing; shown modally and freed.
#include "dialogs/main_window_context.h"

namespace kelmo {

void showMyResourceWindow(const MainWindowContext& context, QWidget* parent);

} // namespace kelmo
