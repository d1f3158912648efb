#include "dialogs/network_setup.h"

namespace kelmo {

TNetworkSetup::TNetworkSetup(const MainWindowContext& context, QWidget* parent)
    : DialogForm("NetworkSetup", "Traffic Management", parent), context_(context) {
}

} // namespace kelmo
