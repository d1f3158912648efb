#include "dialogs/form11_restore.h"

namespace kelmo {

TForm11::TForm11(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form11", "Restore", parent), context_(context) {
}

} // namespace kelmo
