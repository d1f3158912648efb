#include "dialogs/form6_work_range.h"

namespace kelmo {

TForm6::TForm6(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form6", "Work Range", parent), context_(context) {
}

} // namespace kelmo
