#include "dialogs/form4_my_resource.h"

namespace kelmo {

TForm4::TForm4(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form4", "My Resource", parent), context_(context) {
}

} // namespace kelmo
