#include "dialogs/form5_labels.h"

namespace kelmo {

TForm5::TForm5(const MainWindowContext& context, QWidget* parent)
    : DialogForm("Form5", "Labels", parent), context_(context) {
}

} // namespace kelmo
