#pragma once
// The eleven secondary windows that the program entry creates hidden at start,
// in their order, each after its creation handler ran.
#include "dialogs/main_window_context.h"
#include "platform/widgets/dialog_form.h"

#include <memory>
#include <vector>

namespace kelmo {

std::vector<std::unique_ptr<DialogForm>> createSecondaryWindows(const MainWindowContext& context);

} // namespace kelmo
